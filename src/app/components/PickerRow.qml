// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One entry of the file picker: its glyph, name, size and date, each in a column of its own so
// that none runs into another; the name gives way first, cut with an ellipsis, and the date
// goes when the row is too narrow for it. A screen reader hears it as one selectable item;
// pressing it does what Enter does (a folder opens, a file is chosen alone), and toggling it adds
// it to the selection or takes it out, as Control with a tap does.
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
    Accessible.role: Accessible.ListItem
    Accessible.name: row.isFolder ? row.name + ", folder" : row.name + ", " + row.sizeText
    Accessible.selectable: true
    Accessible.selected: row.selected
    Accessible.onPressAction: row.activated()
    Accessible.onToggleAction: row.tapped(Qt.ControlModifier)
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
            Accessible.ignored: true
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
            Accessible.ignored: true
            visible: !row.isFolder
            textFormat: Text.PlainText
            text: row.sizeText
            font.family: AppFonts.sans
            font.pixelSize: 11
            color: AppTheme.mutedOf(row)
        }
        Text {
            objectName: "entryDate"
            Accessible.ignored: true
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
