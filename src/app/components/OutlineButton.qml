// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// A framed button with a glyph and a label in the middle: in the secondary text colour, or in
// the error colour when it destroys something. Its colours change over 200 ms.
PressableBox {
    id: button

    property string glyph
    property bool outlinedGlyph: false
    property bool destructive: false
    readonly property color tint: destructive ? AppTheme.error : AppTheme.secondaryOf(button)

    implicitHeight: 54
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 10

            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: button.glyph
                outlined: button.outlinedGlyph
                size: 20
                color: button.tint
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: button.text
                color: button.tint
                font.family: AppFonts.sans
                font.pixelSize: 15
                font.weight: 500
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }
}
