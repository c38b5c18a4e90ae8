// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// Where the user picks the theme, the folder received files go to, the device's name, whether
// others see it while the window is open and whether transfers are encrypted, reads the
// device's address and transfer port, looks over the devices remembered by their certificates
// (forgets one, or lets its files in without asking), and reaches the history. Every change goes
// through the settings store, and the screen shows what the store holds after its
// notifications.
Item {
    id: screen

    // The device's address and name as the home screen's own record holds them.
    property string ip
    property string name
    // The settings store; tests hand in their own.
    property SettingsService settings: SettingsService
    // The transfer service the history screen shows.
    property TransferRecordSource transferService: FileTransferService

    // True while the device name is being edited.
    property bool editing: false
    // The name editor: filled once, when the screen is made, and keeps what the user types.
    readonly property alias _nameCtrl: nameField

    // The store's custom name, else its generated name, else the name given to the screen.
    function _initialName() {
        return settings.customName || settings.funName || name
    }

    function _editName() {
        editing = true
        nameField.forceActiveFocus()
    }

    // Hands the text as it stands to the store, which trims it (or drops the custom name when
    // nothing is left), and returns the keyboard to the Edit button.
    function _saveName() {
        settings.setDeviceName(nameField.text)
        _endEditing()
    }

    function _endEditing() {
        editing = false
        editButton.forceActiveFocus()
    }

    function _pickFolder(store) {
        folderChooser.store = store
        folderChooser.open()
    }

    function _shortenPath(path) {
        return LocalPaths.shortened(path)
    }

    function goBack() {
        AppRoutes.pop(screen)
    }

    // The keyboard goes on to the Forget of the row that takes the forgotten one's place, else
    // of the row above, else to the option above the list.
    function _forget(row) {
        const byKeys = remembered.itemAt(row).forgetButton.visualFocus // qmllint disable type
        rememberedDevices.forget(row)
        const next = remembered.itemAt(Math.min(row, remembered.count - 1))
        const target = next ? next.forgetButton : encryptTransfers
        target.forceActiveFocus(byKeys ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    // Tab moves the keyboard through the list; the list scrolls so that the control reached
    // shows whole.
    function _reveal(item) {
        let inside = item
        while (inside && inside !== column)
            inside = inside.parent
        if (!inside)
            return
        const top = item.mapToItem(column, 0, 0).y
        const bottom = top + item.height
        if (top < list.contentY)
            list.contentY = Math.max(0, top - 12)
        else if (bottom > list.contentY + list.height)
            list.contentY = Math.min(list.contentHeight - list.height, bottom - list.height + 12)
    }

    focus: true
    Component.onCompleted: nameField.text = _initialName()

    Connections {
        target: screen ? screen.Window.window : null
        function onActiveFocusItemChanged() {
            // The window reports once more while the screen is being taken down.
            if (screen)
                screen._reveal(screen.Window.activeFocusItem)
        }
    }

    FileChooser {
        id: folderChooser

        // The store the chosen folder goes to.
        property SettingsService store

        host: screen
        title: "Change Location"
        folders: true
        onChosen: urls => store.setSavePath(LocalPaths.fromUrl(urls[0]))
        // The keyboard goes back to the button that opened the picker.
        onPickerClosed: changeLocation.forceActiveFocus()
    }

    Component {
        id: historyScreen
        HistoryScreen {}
    }

    RememberedDevicesModel {
        id: rememberedDevices
        transferService: screen.transferService
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.bgOf(screen)
    }

    RowLayout {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.leftMargin: 12
        anchors.rightMargin: 12

        IconButton {
            objectName: "backButton"
            Accessible.name: "Back"
            glyph: "arrow_back"
            glyphSize: 26
            onClicked: screen.goBack()
        }
        Item { Layout.fillWidth: true }
        IconButton {
            objectName: "historyButton"
            glyph: "history"
            glyphSize: 26
            tip: "History"
            onClicked: AppRoutes.push(screen, historyScreen,
                                      { transferService: screen.transferService })
        }
    }

    Flickable {
        id: list
        objectName: "list"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 8
            width: list.width - 40
            spacing: 12

            SectionTitle { text: "Appearance" }
            RadioOption {
                objectName: "lightOption"
                Layout.fillWidth: true
                glyph: "light_mode"
                text: "Light"
                selected: screen.settings.themeMode === SettingsService.Light
                onClicked: screen.settings.setThemeMode(SettingsService.Light)
            }
            RadioOption {
                objectName: "darkOption"
                Layout.fillWidth: true
                glyph: "dark_mode"
                text: "Dark"
                selected: screen.settings.themeMode === SettingsService.Dark
                onClicked: screen.settings.setThemeMode(SettingsService.Dark)
            }

            SectionTitle { Layout.topMargin: 12; text: "Save Location" }
            Card {
                Layout.fillWidth: true
                contentItem: RowLayout {
                    spacing: 14

                    Glyph { name: "folder"; outlined: true }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            id: locationLabel
                            Accessible.name: text
                            textFormat: Text.PlainText
                            text: "Current Saved Location"
                            color: AppTheme.text
                            font.family: AppFonts.sans
                            font.pixelSize: 15
                            font.weight: 600
                        }
                        Text {
                            id: savePath
                            objectName: "savePath"
                            Accessible.name: text
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: screen.settings.hasSavePath
                                  ? screen._shortenPath(screen.settings.savePath)
                                  : "Default downloads folder"
                            color: AppTheme.mutedOf(screen)
                            font.family: AppFonts.sans
                            font.pixelSize: 13
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        // Where the default folder is, so that the files can be found.
                        Text {
                            objectName: "defaultFolder"
                            Accessible.name: text
                            Layout.fillWidth: true
                            visible: !screen.settings.hasSavePath && text.length > 0
                            textFormat: Text.PlainText
                            text: screen._shortenPath(screen.settings.defaultSaveDirectory)
                            color: AppTheme.mutedOf(screen)
                            font.family: AppFonts.sans
                            font.pixelSize: 13
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
            OutlineButton {
                id: changeLocation
                objectName: "changeLocation"
                Layout.fillWidth: true
                glyph: "edit_location_alt"
                outlinedGlyph: true
                text: "Change Location"
                Accessible.description: locationLabel.text + ": " + savePath.text
                onClicked: screen._pickFolder(screen.settings)
            }
            OutlineButton {
                objectName: "resetLocation"
                Layout.fillWidth: true
                visible: screen.settings.hasSavePath
                glyph: "restore"
                destructive: true
                text: "Reset to default"
                onClicked: screen.settings.resetSavePath()
            }

            SectionTitle { Layout.topMargin: 12; text: "Advanced Options" }
            Card {
                Layout.fillWidth: true
                contentItem: RowLayout {
                    spacing: 12

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6

                        Text {
                            id: nameLabel
                            Accessible.name: text
                            textFormat: Text.PlainText
                            text: "Device Name"
                            color: AppTheme.text
                            font.family: AppFonts.sans
                            font.pixelSize: 15
                            font.weight: 600
                        }
                        Text {
                            objectName: "deviceName"
                            Accessible.name: text
                            Layout.fillWidth: true
                            visible: !screen.editing
                            textFormat: Text.PlainText
                            text: screen.settings.deviceName
                            color: AppTheme.secondaryOf(screen)
                            font.family: AppFonts.sans
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        ThemedTextField {
                            id: nameField
                            objectName: "nameField"
                            Layout.fillWidth: true
                            visible: screen.editing
                            placeholderText: "Enter device name"
                            Accessible.name: nameLabel.text
                            background: Rectangle {
                                implicitHeight: 44
                                radius: nameField.style.radius
                                color: AppTheme.bgOf(nameField)
                                border.width: nameField.activeFocus ? 1.5 : 1
                                border.color: nameField.activeFocus ? AppTheme.primary
                                                                    : AppTheme.borderOf(nameField)
                            }
                            topPadding: 10
                            bottomPadding: 10
                            Keys.onReturnPressed: screen._saveName()
                            Keys.onEnterPressed: screen._saveName()
                            Keys.onEscapePressed: event => {
                                event.accepted = true
                                screen._endEditing()
                            }
                        }
                    }
                    PillButton {
                        id: editButton
                        objectName: "editButton"
                        small: true
                        visible: !screen.editing
                        glyph: "edit"
                        text: "Edit"
                        Accessible.name: nameLabel.text + ", " + screen.settings.deviceName + ", "
                                         + text
                        fill: AppTheme.bgOf(editButton)
                        foreground: AppTheme.secondaryOf(editButton)
                        outline: AppTheme.borderOf(editButton)
                        pressedOpacity: 0.8
                        onClicked: screen._editName()
                    }
                    PillButton {
                        objectName: "saveButton"
                        small: true
                        visible: screen.editing
                        text: "Save"
                        fill: AppTheme.primary
                        foreground: AppTheme.white
                        outline: "transparent"
                        pressedOpacity: 0.8
                        onClicked: screen._saveName()
                    }
                }
            }
            SwitchOption {
                objectName: "visibleWhileOpen"
                Layout.fillWidth: true
                text: "Visible to others while Pebblecast is open"
                hint: "Others can send to this device from any screen, not only from the Receive tab."
                on: screen.settings.visibleWhileOpen
                onClicked: screen.settings.setVisibleWhileOpen(!screen.settings.visibleWhileOpen)
            }
            SwitchOption {
                id: encryptTransfers
                objectName: "encryptTransfers"
                Layout.fillWidth: true
                text: "Encrypt transfers"
                hint: "Files to and from devices that can go encrypted. Off, this device sends "
                      + "and takes files in the clear only."
                on: screen.settings.encryptTransfers
                onClicked: screen.settings.setEncryptTransfers(!screen.settings.encryptTransfers)
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                InfoBox {
                    objectName: "ipBox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "IP:"
                    value: screen.ip
                }
                InfoBox {
                    objectName: "portBox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Port:"
                    value: String(TransferProtocol.port)
                }
            }

            SectionTitle { Layout.topMargin: 12; text: "Remembered Devices" }
            Text {
                objectName: "noRememberedDevices"
                Layout.fillWidth: true
                visible: remembered.count === 0
                textFormat: Text.PlainText
                text: "None yet. A device is remembered by its certificate after a first "
                      + "encrypted transfer with it."
                color: AppTheme.mutedOf(screen)
                font.family: AppFonts.sans
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Repeater {
                id: remembered
                objectName: "rememberedDevices"
                model: rememberedDevices

                RememberedDeviceCard {
                    required property int index
                    required name
                    required code
                    required lastSeen
                    required autoAccept

                    Layout.fillWidth: true
                    onForgetWanted: screen._forget(index) // qmllint disable unqualified
                    onAutoAcceptWanted: on => rememberedDevices.setAutoAccept(index, on)
                }
            }

            SectionTitle { Layout.topMargin: 12; text: "About" }
            AboutSection { Layout.fillWidth: true }
        }
    }
}
