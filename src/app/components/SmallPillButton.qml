// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A small pill-shaped button with an optional glyph before its label, in the colours the
// screen gives. Space, Enter and Return press it.
AbstractButton {
    id: button

    property string glyph
    property color fill
    property color foreground
    property color outline: "transparent"

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
    Accessible.onPressAction: if (button.enabled) button.clicked()
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8

    contentItem: Row {
        spacing: 6

        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.glyph.length > 0
            name: button.glyph
            size: 16
            color: button.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: button.text
            color: button.foreground
            font.family: AppFonts.sans
            font.pixelSize: 13
            font.weight: 600
        }
    }
    background: Rectangle {
        radius: height / 2
        color: button.fill
        border.width: 1
        border.color: button.outline
        opacity: button.down ? 0.8 : 1
    }

    FocusRing { cornerRadius: button.height / 2 }
}
