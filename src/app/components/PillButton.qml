// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A full-width pill in one colour: filled with it faintly, outlined with it, holding a glyph
// and a label in it. The cancel and done buttons of the transfer screens.
Button {
    id: button

    property color tint
    property real fillAlpha: 0.12
    property string glyph
    property bool outlinedGlyph: false

    implicitHeight: 52
    font.family: AppFonts.sans
    font.pixelSize: 15
    font.weight: 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: button.glyph
                outlined: button.outlinedGlyph
                size: 20
                color: button.tint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: button.text
                font: button.font
                color: button.tint
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: AppTheme.withAlpha(button.tint, button.down ? button.fillAlpha * 2 : button.fillAlpha)
        border.width: 1
        border.color: AppTheme.withAlpha(button.tint, 0.4)
    }

    FocusRing {
        shown: button.visualFocus
        cornerRadius: button.height / 2
    }
}
