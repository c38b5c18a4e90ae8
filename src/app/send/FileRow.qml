// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One file of the send screen's list: its name and size, drawn as selected or hovered, with a
// control that removes it, shown while the row is hovered or selected. The keys reach the rows
// through the list (FileList), which marks the row they are on as current. A screen reader hears
// it as one selectable item, its name and size; pressing it taps it, and toggling it adds it to
// the selection or takes it out, as Control with a tap does.
Rectangle {
    id: row

    required property int index
    required property string name
    required property string sizeText
    required property bool selected
    // The pointer is over the row, its remove control included; each row tells it from its own
    // handler, so a row that moves under a resting pointer or leaves the list takes no other
    // row's state along.
    readonly property bool hovered: hover.hovered
    // The row the list's keys are on, while the list has the keyboard.
    property bool current: false

    signal tapped(int modifiers)
    signal removeTapped()

    implicitHeight: 52
    Accessible.role: Accessible.ListItem
    Accessible.name: row.name + ", " + row.sizeText
    Accessible.selectable: true
    Accessible.selected: row.selected
    Accessible.onPressAction: row.tapped(Qt.NoModifier)
    Accessible.onToggleAction: row.tapped(Qt.ControlModifier)
    radius: 10
    color: selected ? AppTheme.withAlpha(AppTheme.primary, 0.10)
                    : hovered ? AppTheme.surfaceOf(row) : AppTheme.bgOf(row)
    border.width: 1
    border.color: selected ? AppTheme.withAlpha(AppTheme.primary, 0.45)
                           : hovered ? AppTheme.borderOf(row)
                                     : AppTheme.withAlpha(AppTheme.borderOf(row), 0)

    Behavior on color { ColorAnimation { duration: 120 } }
    Behavior on border.color { ColorAnimation { duration: 120 } }

    // The row stays hovered while the pointer is over its remove control too: a handler sees
    // the pointer whatever control above it takes the hover, where a mouse area would be left
    // and hide the control under the pointer.
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: mouse => row.tapped(mouse.modifiers)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 10

        Glyph {
            name: "insert_drive_file"
            outlined: true
            size: 18
            color: row.selected ? AppTheme.primary : AppTheme.secondaryOf(row)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                objectName: "fileName"
                Accessible.ignored: true
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.name
                font.family: AppFonts.sans
                font.pixelSize: 12
                font.weight: row.selected ? 600 : 500
                color: row.selected ? AppTheme.primary : AppTheme.text
                // A name with folders keeps its end, the file's own name, in view.
                elide: Text.ElideLeft
                maximumLineCount: 1
            }
            Text {
                objectName: "fileSize"
                Accessible.ignored: true
                textFormat: Text.PlainText
                text: row.sizeText
                font.family: AppFonts.sans
                font.pixelSize: 11
                color: AppTheme.mutedOf(row)
            }
        }
        IconButton {
            objectName: "removeFile"
            Accessible.name: "Remove " + row.name
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            glyph: "close"
            glyphSize: 14
            glyphColor: AppTheme.mutedOf(row)
            // The keys remove the current file with Delete instead.
            focusPolicy: Qt.NoFocus
            opacity: row.hovered || row.selected ? 1 : 0
            visible: opacity > 0
            onClicked: row.removeTapped()

            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }

    FocusRing {
        shown: row.current
        cornerRadius: row.radius
        inside: true
    }
}
