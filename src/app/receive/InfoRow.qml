// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One fact of a dialog: a glyph, a label and its value; a warning gives the glyph and the value
// its own colour. What a screen reader hears of it is spoken.
RowLayout {
    id: row

    property string glyph
    property string label
    property string value
    property color glyphColor: AppTheme.secondaryOf(row)
    property color valueColor: AppTheme.text
    readonly property string spoken: label + ": " + value

    spacing: 8

    Glyph {
        Layout.alignment: Qt.AlignTop
        name: row.glyph
        size: 16
        color: row.glyphColor
    }
    Text {
        Accessible.ignored: true
        Layout.alignment: Qt.AlignTop
        textFormat: Text.PlainText
        text: row.label + ": "
        font.family: AppFonts.sans
        font.pixelSize: 13
        font.weight: 500
        color: AppTheme.secondaryOf(row)
    }
    Text {
        objectName: "value"
        Accessible.name: row.spoken
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: row.value
        font.family: AppFonts.sans
        font.pixelSize: 13
        font.weight: 600
        color: row.valueColor
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
