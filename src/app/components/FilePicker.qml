// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pebblecast

// The window's own file picker, for a desktop without a file chooser of its own. It opens in
// the folder of the last choice. In the files mode several files can be chosen at once (Control
// and Shift with a tap, Space for the row the keyboard is on); in the folders mode one folder,
// the highlighted one or else the one shown, as the footer says. A double tap or Enter on a
// folder goes into it, Backspace goes up; Escape closes the picker.
ModalDialog {
    id: picker

    property string title
    property bool folders: false
    property bool multiple: true
    readonly property alias browser: browser

    // The list was last used with the keyboard: the row it is on shows a ring.
    property bool _keys: false

    signal chosen(var urls)

    function _accept() {
        const urls = browser.chosen
        if (urls.length === 0)
            return
        LocalPaths.remember(urls)
        chosen(urls)
        close()
    }

    function _tap(row, modifiers) {
        _keys = false
        list.currentIndex = row
        browser.tap(row, (modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0,
                    (modifiers & Qt.ShiftModifier) !== 0)
    }

    // A folder opens; a file is chosen alone.
    function _activate(row) {
        if (browser.enter(row))
            return
        browser.tap(row, false, false)
        _accept()
    }

    function _onKey(event) {
        _keys = true
        if (event.key === Qt.Key_Backspace) {
            browser.goUp()
        } else if (event.key === Qt.Key_Space && list.currentIndex >= 0) {
            _tap(list.currentIndex, event.modifiers | Qt.ControlModifier)
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                   && list.currentIndex >= 0 && !browser.enter(list.currentIndex)) {
            _accept()
        } else {
            return
        }
        event.accepted = true
    }

    objectName: "filePicker"
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    height: Math.min(parent ? parent.height - 64 : 640, 640)
    padding: 20
    onOpened: list.forceActiveFocus()

    FolderBrowser {
        id: browser
        folders: picker.folders
        multiple: picker.multiple
        Component.onCompleted: folder = LocalPaths.lastFolder
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: picker.title
        spacing: 12
        Keys.onEscapePressed: picker.close()

        Text {
            objectName: "pickerTitle"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: picker.title
            font.family: AppFonts.sans
            font.pixelSize: 17
            font.weight: 700
            color: AppTheme.text
            elide: Text.ElideRight
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            IconButton {
                objectName: "upButton"
                Layout.leftMargin: -8
                glyph: "arrow_upward"
                tip: "Up"
                enabled: browser.canGoUp
                onClicked: browser.goUp()
            }
            Text {
                objectName: "pickerFolder"
                Accessible.name: text
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: browser.folder
                font.family: AppFonts.sans
                font.pixelSize: 12
                color: AppTheme.secondaryOf(picker)
                // The end of the path, where the folder's own name is, stays in view.
                elide: Text.ElideLeft
            }
        }

        ThemedTextField {
            objectName: "pickerFilter"
            Layout.fillWidth: true
            placeholderText: "Filter by name"
            onTextChanged: browser.filter = text
        }

        ListView {
            id: list
            objectName: "pickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 2
            model: browser
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            highlightMoveDuration: 0
            Keys.onPressed: event => picker._onKey(event)
            ScrollBar.vertical: ScrollBar {}

            delegate: PickerRow {
                id: row
                width: ListView.view.width
                current: ListView.isCurrentItem && list.activeFocus && picker._keys // qmllint disable unqualified
                onTapped: modifiers => picker._tap(row.index, modifiers)
                onActivated: picker._activate(row.index) // qmllint disable unqualified
            }

            Text {
                objectName: "pickerEmpty"
                Accessible.name: text
                anchors.centerIn: parent
                visible: list.count === 0
                textFormat: Text.PlainText
                text: picker.folders ? "No folders here" : "Nothing here"
                font.family: AppFonts.sans
                font.pixelSize: 13
                color: AppTheme.mutedOf(picker)
            }
        }

        ThemedDivider { Layout.fillWidth: true }

        Text {
            objectName: "pickerChoice"
            Accessible.name: text
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: picker.folders
                  ? (browser.chosen.length > 0
                     ? "Folder: " + LocalPaths.shortened(LocalPaths.fromUrl(browser.chosen[0])) : "")
                  : browser.selectedCount + (browser.selectedCount === 1 ? " file" : " files")
                    + " selected"
            font.family: AppFonts.sans
            font.pixelSize: 12
            color: AppTheme.secondaryOf(picker)
            elide: Text.ElideLeft
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Item { Layout.fillWidth: true }
            TextLinkButton {
                objectName: "pickerCancel"
                text: "Cancel"
                foreground: AppTheme.secondaryOf(picker)
                onClicked: picker.close()
            }
            FilledButton {
                objectName: "pickerOpen"
                text: picker.folders ? "Select Folder" : "Open"
                enabled: browser.chosen.length > 0
                onClicked: picker._accept()
            }
        }
    }
}
