// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Qt5Compat.GraphicalEffects
import Pebblecast

// An onboarding page's picture: a halo that slowly swells and shrinks around a disc holding
// the page's glyph in its accent colour.
Item {
    id: orb

    property string glyph
    property bool outlined: false
    property color accent
    property color halo
    // 0 to 1 and back over 2 s each way.
    property real u: 0
    // True while the halo moves: while its page is the current one and it shows.
    property bool current: true
    readonly property bool animating: current && AppTheme.animates(orb)

    implicitWidth: 140
    Accessible.ignored: true
    implicitHeight: 140

    SequentialAnimation {
        running: orb.animating
        loops: Animation.Infinite
        NumberAnimation { target: orb; property: "u"; to: 1; duration: 2000 }
        NumberAnimation { target: orb; property: "u"; to: 0; duration: 2000 }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 120 + 20 * orb.u
        height: width
        radius: width / 2
        color: orb.halo
    }

    // A soft shadow of the accent, 4 px wider than the disc all round, blurred 24 px.
    RectangularGlow {
        anchors.centerIn: parent
        width: 108
        height: 108
        glowRadius: 12
        spread: 0
        cornerRadius: width / 2 + glowRadius
        color: AppTheme.withAlpha(orb.accent, 0.15)
    }

    Rectangle {
        anchors.centerIn: parent
        width: 100
        height: 100
        radius: 50
        color: AppTheme.surfaceOf(orb)
        border.width: 1.5
        border.color: AppTheme.withAlpha(orb.accent, 0.3)

        Glyph {
            anchors.centerIn: parent
            name: orb.glyph
            outlined: orb.outlined
            size: 44
            color: orb.accent
        }
    }
}
