// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pebblecast

// The files chosen for sending: how many there are and how many are selected, a way to add
// more and to remove the selected ones, and one row per file. Taps on the header text, the gaps
// and the space below the rows fall through to the zone beneath. The rows are one Tab stop,
// however many there are: Up and Down move among them, Space, Enter and Return tap the one the
// keys are on (with Control held, they add it to the selection or take it out), Delete removes
// it.
ColumnLayout {
    id: list

    // SendFileListModel.
    required property var files

    signal addMore()
    signal tapped(int row, int modifiers)
    signal removeOne(int row)
    signal removeSelected()

    function _keyTap(event) {
        if (rows.currentIndex < 0)
            return
        event.accepted = true
        tapped(rows.currentIndex, event.modifiers)
    }

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        // As tall with the remove-selected button hidden as with it shown, so that selecting a
        // file never moves the rows.
        Layout.minimumHeight: removeSelected.implicitHeight
        spacing: 6

        ThemedText {
            objectName: "countText"
            role: "titleSmall"
            text: list.files.countText
        }
        Text {
            objectName: "selectionText"
            Accessible.name: text
            visible: list.files.selectedCount > 0
            textFormat: Text.PlainText
            text: list.files.selectionText
            font.family: AppFonts.sans
            font.pixelSize: 12
            font.weight: 500
            color: AppTheme.primary
        }
        Item { Layout.fillWidth: true }

        Button {
            id: addMore
            objectName: "addMore"
            flat: true
            font.family: AppFonts.sans
            font.pixelSize: 12
            font.weight: 600
            text: "Add More"
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
            Accessible.onPressAction: clicked()
            onClicked: list.addMore()
            contentItem: Row {
                spacing: 4
                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "add"
                    size: 16
                    color: AppTheme.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: addMore.text
                    font: addMore.font
                    color: AppTheme.primary
                }
            }
            background: Rectangle {
                radius: 8
                color: AppTheme.withAlpha(AppTheme.primary, addMore.down ? 0.12 : addMore.hovered ? 0.06 : 0)
            }

            FocusRing {
                shown: addMore.visualFocus
                cornerRadius: 8
            }
        }
        IconButton {
            id: removeSelected
            objectName: "removeSelected"
            glyph: "delete_outline"
            glyphColor: AppTheme.error
            glyphSize: 20
            tip: "Remove selected"
            opacity: list.files.selectedCount > 0 ? 1 : 0
            visible: opacity > 0
            enabled: list.files.selectedCount > 0
            onClicked: list.removeSelected()

            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }

    ThemedDivider { Layout.fillWidth: true }

    ListView {
        id: rows
        objectName: "fileRows"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 4
        // A list that fits needs no flicking, and lets taps below its rows through.
        interactive: contentHeight > height
        activeFocusOnTab: true
        keyNavigationEnabled: true
        model: list.files
        // The row the keys move to comes into view.
        onCurrentIndexChanged: if (activeFocus) positionViewAtIndex(currentIndex, ListView.Contain)
        Keys.onSpacePressed: event => list._keyTap(event)
        Keys.onReturnPressed: event => list._keyTap(event)
        Keys.onEnterPressed: event => list._keyTap(event)
        Keys.onDeletePressed: event => {
            if (currentIndex < 0)
                return
            event.accepted = true
            list.removeOne(currentIndex)
        }

        delegate: FileRow {
            id: row
            width: ListView.view.width
            current: ListView.isCurrentItem && ListView.view.activeFocus
            onTapped: modifiers => {
                ListView.view.currentIndex = row.index
                list.tapped(row.index, modifiers)
            }
            onRemoveTapped: list.removeOne(row.index) // qmllint disable unqualified
        }
    }
}
