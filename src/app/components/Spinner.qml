// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// A small circular progress spinner: three quarters of a ring in one colour, turning in steps
// of 30 degrees ten times a second. Stepping keeps the window from redrawing at the full frame
// rate for as long as a transfer runs, which would take processor time from the transfer.
Item {
    id: spinner

    property color color
    property real lineWidth: 2
    // True while it turns: only while it shows (AppTheme.animates).
    readonly property alias animating: turn.running

    implicitWidth: 18
    Accessible.ignored: true
    implicitHeight: 18

    Canvas {
        id: ring
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            context.reset()
            context.lineWidth = spinner.lineWidth
            context.lineCap = "round"
            context.strokeStyle = spinner.color
            context.beginPath()
            context.arc(width / 2, height / 2, (Math.min(width, height) - spinner.lineWidth) / 2,
                        0, 1.5 * Math.PI)
            context.stroke()
        }
    }

    Timer {
        id: turn
        interval: 100
        repeat: true
        running: AppTheme.animates(spinner)
        onTriggered: ring.rotation = (ring.rotation + 30) % 360
    }

    onColorChanged: ring.requestPaint()
}
