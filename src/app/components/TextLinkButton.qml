// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// The text button of the theme: a label in the primary colour, no background; a screen may
// give it another colour or weight. Space, Enter and Return press it.
Button {
    id: button

    readonly property var style: AppTheme.current.textButton
    property color foreground: AppTheme.colorOf(style.foreground)

    flat: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
    Accessible.onPressAction: if (button.enabled) button.clicked()
    font.family: AppFonts.sans
    font.pixelSize: style.label.size
    font.weight: style.label.weight

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: button.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: button.foreground
        opacity: button.down ? 0.12 : (button.hovered ? 0.06 : 0)
    }

    FocusRing { cornerRadius: 8 }
}
