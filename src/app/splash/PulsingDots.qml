// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// Three dots that light up from left to right and fade from right to left, over and over.
// Dot i brightens over [0.2 i, 0.6 + 0.2 i] of a 900 ms sweep that runs forth and back.
Row {
    id: dots

    readonly property int sweep: 900
    property bool running: true
    // True while the dots move: while running and shown (AppTheme.animates).
    readonly property bool animating: running && AppTheme.animates(dots)

    spacing: 8
    Accessible.ignored: true

    Repeater {
        model: 3

        Rectangle {
            id: dot

            required property int index
            readonly property real start: 0.2 * index
            readonly property real end: Math.min(0.6 + 0.2 * index, 1.0)

            width: 6
            height: 6
            radius: 3
            color: AppTheme.primary
            opacity: 0.3

            SequentialAnimation {
                running: dots.animating // qmllint disable unqualified
                loops: Animation.Infinite
                PauseAnimation { duration: dot.start * dots.sweep } // qmllint disable unqualified
                NumberAnimation {
                    target: dot
                    property: "opacity"
                    to: 1.0
                    duration: (dot.end - dot.start) * dots.sweep // qmllint disable unqualified
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppTheme.easeInOut
                }
                PauseAnimation { duration: (1 - dot.end) * dots.sweep * 2 } // qmllint disable unqualified
                NumberAnimation {
                    target: dot
                    property: "opacity"
                    to: 0.3
                    duration: (dot.end - dot.start) * dots.sweep // qmllint disable unqualified
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppTheme.easeInOut
                }
                PauseAnimation { duration: dot.start * dots.sweep } // qmllint disable unqualified
            }
        }
    }
}
