// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// A small pill naming one trait of the program, in its own colour.
Rectangle {
    id: pill

    property string glyph
    property string label
    property color tint

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    radius: 20
    color: AppTheme.withAlpha(tint, 0.10)
    border.width: 1
    border.color: AppTheme.withAlpha(tint, 0.30)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.glyph
            size: 14
            color: pill.tint
        }
        Text {
            Accessible.name: text
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: pill.label
            color: pill.tint
            font.family: AppFonts.sans
            font.pixelSize: 12
            font.weight: 600
        }
    }
}
