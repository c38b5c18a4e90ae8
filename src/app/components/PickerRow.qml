// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One entry of the file picker: its glyph, name, size and date, each in a column of its own so
// that none runs into another; the name gives way first, cut with an ellipsis, and the date
// goes when the row is too narrow for it.
Rectangle {
    id: row

    required property int index
    required property string name
    required property bool isFolder
    required property string sizeText
    required property string modifiedText
    required property bool selected
    // The keyboard is on this row, and the keyboard is in use.
    property bool current: false

    signal tapped(int modifiers)
    signal activated()

    implicitHeight: 40
    radius: 8
    color: selected ? AppTheme.withAlpha(AppTheme.primary, 0.10)
                    : hover.hovered ? AppTheme.withAlpha(AppTheme.text, 0.04) : "transparent"
    border.width: current ? 1.5 : 0
    border.color: AppTheme.primary

    HoverHandler { id: hover }

    MouseArea {
        anchors.fill: parent
        onClicked: mouse => row.tapped(mouse.modifiers)
        onDoubleClicked: row.activated()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        Glyph {
            name: row.isFolder ? "folder" : "insert_drive_file"
            outlined: !row.isFolder
            size: 18
            color: row.selected ? AppTheme.primary
                 : row.isFolder ? AppTheme.secondaryOf(row) : AppTheme.mutedOf(row)
        }
        Text {
            objectName: "entryName"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            textFormat: Text.PlainText
            text: row.name
            font.family: AppFonts.sans
            font.pixelSize: 13
            font.weight: row.selected ? 600 : 400
            color: row.selected ? AppTheme.primary : AppTheme.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "entrySize"
            visible: !row.isFolder
            textFormat: Text.PlainText
            text: row.sizeText
            font.family: AppFonts.sans
            font.pixelSize: 11
            color: AppTheme.mutedOf(row)
        }
        Text {
            objectName: "entryDate"
            // Room for a name of some length first.
            visible: row.width >= 320
            textFormat: Text.PlainText
            text: row.modifiedText
            font.family: AppFonts.sans
            font.pixelSize: 11
            color: AppTheme.mutedOf(row)
        }
    }
}
