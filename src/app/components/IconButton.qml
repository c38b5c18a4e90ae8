// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A round, flat button that holds one glyph, in the secondary text colour unless the screen
// says otherwise, with its tooltip while hovered. Reached with the keyboard it shows its focus
// ring and no tooltip, which would cover the controls next to it that the keys go on to; the
// tip is its accessible name. Space, Enter and Return press it.
RoundButton {
    id: button

    property string glyph
    property bool outlined: false
    property int glyphSize: 24
    property color glyphColor: AppTheme.secondaryOf(button)
    property real glyphRotation: 0
    property string tip

    flat: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
    Accessible.onPressAction: if (button.enabled) button.clicked()
    Accessible.name: tip

    contentItem: Glyph {
        name: button.glyph
        outlined: button.outlined
        size: button.glyphSize
        color: button.glyphColor
        rotation: button.glyphRotation
    }

    ThemedToolTip {
        objectName: "toolTip"
        visible: button.tip.length > 0 && button.hovered
        text: button.tip
    }

    FocusRing { cornerRadius: button.width / 2 }
}
