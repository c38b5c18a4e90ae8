// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtTest
import Pebblecast
import PebblecastTest

Item {
    id: root
    width: 480
    height: 860

    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component {
        id: bottomComponent
        Rectangle { objectName: "below"; color: AppTheme.bgOf(this) }
    }
    Component { id: settingsComponent; SettingsScreen {} }

    TestCase {
        name: "SettingsScreen"
        when: windowShown

        property var stack
        property var screen

        // A settings screen opened above another screen with the address and name given.
        function open() {
            AppFixture.resetSettings()
            stack = createTemporaryObject(stackComponent, root)
            stack.push(bottomComponent)
            stack.push(settingsComponent, { ip: "192.168.1.23", name: "Desk Lamp" })
            screen = stack.currentItem
            tryCompare(stack, "busy", false, 2000)
            return screen
        }

        function child(name) { return findChild(screen, name) }

        function type(text) {
            for (const character of text)
                keyClick(character)
        }

        function test_shortenPath_data() {
            return [
                { tag: "windows, four parts", path: "C:\\Users\\Ann\\Downloads", shown: "…/Ann/Downloads" },
                { tag: "drive and folder", path: "D:\\Inbox", shown: "D:\\Inbox" },
                { tag: "three parts", path: "D:\\Shared\\Inbox", shown: "D:\\Shared\\Inbox" },
                { tag: "trailing backslash", path: "C:\\Data\\In\\", shown: "…/In/" },
                { tag: "linux", path: "/home/ann/Downloads/Pebblecast", shown: "…/Downloads/Pebblecast" },
                { tag: "linux, two folders", path: "/srv/inbox", shown: "/srv/inbox" },
                { tag: "linux, trailing slash", path: "/home/ann/in/", shown: "…/in/" },
                { tag: "mixed separators", path: "C:\\Users/ann\\Inbox", shown: "…/ann/Inbox" }
            ]
        }

        function test_shortenPath(data) {
            open()
            compare(screen._shortenPath(data.path), data.shown)
        }

        // The card follows the store: default, named with where it is, a long folder shortened
        // with a way back, a reset, and a short folder shown as chosen.
        function test_saveLocation() {
            open()
            compare(child("savePath").text, "Default downloads folder")
            verify(child("defaultFolder").visible)
            compare(child("defaultFolder").text, "…/WrenRelay/received")
            verify(SettingsService.defaultSaveDirectory.endsWith("/Documents/WrenRelay/received"))
            verify(!child("resetLocation").visible)

            SettingsService.setSavePath("D:\\Transfers\\Incoming\\Today")
            compare(child("savePath").text, "…/Incoming/Today")
            verify(!child("defaultFolder").visible)
            verify(child("resetLocation").visible)

            waitForRendering(screen)
            mouseClick(child("resetLocation"))
            compare(SettingsService.hasSavePath, false)
            compare(child("savePath").text, "Default downloads folder")
            verify(child("defaultFolder").visible)
            verify(!child("resetLocation").visible)

            SettingsService.setSavePath("D:\\Shared\\Inbox")
            compare(child("savePath").text, "D:\\Shared\\Inbox")
        }

        // The picker that asks for the folder, open over the screen, or null.
        function picker() {
            const overlay = screen.Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                const item = overlay.children[i]
                if (item.visible && findChild(item, "pickerList"))
                    return item
            }
            return null
        }

        // The folder picker with the keyboard alone: Escape changes nothing and gives the
        // keyboard back; in the list, the arrows reach a folder, Space highlights it, Tab
        // reaches Select Folder and Space takes that folder, not the one shown.
        function test_folderPickerByKeyboard() {
            open()
            const folder = AppFixture.folderWith(["Inbox/", "Photos/"])
            LocalPaths.remember([LocalPaths.toUrl(folder + "/x")])
            child("changeLocation").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => picker() !== null && picker().opacity === 1, 2000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => picker() === null, 2000)
            compare(SettingsService.hasSavePath, false)
            verify(child("changeLocation").activeFocus)

            keyClick(Qt.Key_Return)
            tryVerify(() => picker() !== null && findChild(picker(), "pickerList").activeFocus, 2000)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Space)
            compare(findChild(picker(), "pickerChoice").text, "Folder: " + LocalPaths.shortened(folder + "/Photos"))
            while (root.Window.activeFocusItem.objectName !== "pickerOpen")
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            tryVerify(() => picker() === null, 2000)
            compare(SettingsService.savePath, folder + "/Photos")
            verify(child("resetLocation").visible)
        }

        // Light re-colours the open screen and the one below it; a second tap changes nothing.
        function test_themeRadio() {
            open()
            const below = stack.get(0)
            compare(String(below.color), "#0d0f1a")
            verify(child("darkOption").selected)
            mouseClick(child("lightOption"))
            compare(SettingsService.themeMode, SettingsService.Light)
            verify(child("lightOption").selected)
            verify(!child("darkOption").selected)
            tryCompare(findChild(child("lightOption"), "check"), "opacity", 1, 1000)
            compare(findChild(child("darkOption"), "check").opacity, 0)
            tryCompare(below, "color", Qt.color("#f4f5ff"), 1000)
            tryCompare(findChild(child("lightOption"), "optionGlyph"), "color", Qt.color("#1a1b2e"), 1000)

            mouseClick(child("lightOption"))
            compare(SettingsService.themeMode, SettingsService.Light)
            verify(child("lightOption").selected)
            compare(String(below.color), "#f4f5ff")
        }

        // Edit opens a focused field holding the name the screen opened with; Enter and Save
        // store what it holds and show the name again.
        function test_editName() {
            open()
            compare(child("deviceName").text, "")
            mouseClick(child("editButton"))
            const field = screen._nameCtrl
            verify(field.visible)
            verify(field.activeFocus)
            compare(field.text, "Desk Lamp")

            field.selectAll()
            type("Kitchen")
            keyClick(Qt.Key_Return)
            compare(SettingsService.customName, "Kitchen")
            verify(!field.visible)
            verify(!field.activeFocus)
            compare(child("deviceName").text, "Kitchen")

            mouseClick(child("editButton"))
            compare(field.text, "Kitchen")
            field.text = "  Attic  "
            mouseClick(child("saveButton"))
            compare(SettingsService.customName, "Attic")
            compare(child("deviceName").text, "Attic")
            mouseClick(child("editButton"))
            compare(field.text, "  Attic  ")

            // Escape leaves the field without saving; the screen stays.
            keyClick(Qt.Key_Escape)
            verify(!field.visible)
            compare(SettingsService.customName, "Attic")
            compare(stack.depth, 2)
        }

        // The field starts from the custom name, else the generated one; only spaces remove
        // the custom name, and the field keeps the spaces typed.
        function test_nameOfSpaces() {
            AppFixture.setFunName("Quiet Otter")
            SettingsService.setDeviceName("Old Name")
            stack = createTemporaryObject(stackComponent, root)
            stack.push(settingsComponent, { ip: "192.168.1.23", name: "Desk Lamp" })
            screen = stack.currentItem
            compare(screen._nameCtrl.text, "Old Name")
            compare(child("deviceName").text, "Old Name")

            mouseClick(child("editButton"))
            screen._nameCtrl.text = "   "
            keyClick(Qt.Key_Enter)
            compare(SettingsService.customName, "")
            compare(child("deviceName").text, "Quiet Otter")
            mouseClick(child("editButton"))
            compare(screen._nameCtrl.text, "   ")
            AppFixture.resetSettings()
        }

        function test_infoBoxes() {
            open()
            compare(findChild(child("ipBox"), "value").text, "192.168.1.23")
            compare(findChild(child("portBox"), "value").text, "45679")
        }

        // History opens on top, and its back button and Escape each bring the settings back.
        // About names the version the build gave the program, the one `pebblecast --version`
        // prints, rather than one of its own.
        function test_aboutShowsTheBuildsVersion() {
            open()
            verify(/^\d+\.\d+\.\d+$/.test(Qt.application.version), Qt.application.version)
            compare(child("version").text, "Version " + Qt.application.version)
        }

        function test_historyAndBack() {
            open()
            mouseClick(child("historyButton"))
            tryCompare(stack, "busy", false, 2000)
            compare(stack.depth, 3)
            mouseClick(findChild(stack.currentItem, "backButton"))
            tryCompare(stack, "depth", 2, 2000)
            tryCompare(stack, "busy", false, 2000)

            child("historyButton").forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(stack, "depth", 3, 2000)
            tryCompare(stack, "busy", false, 2000)
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 2, 2000)
            tryCompare(stack, "busy", false, 2000)
            compare(stack.currentItem, screen)
        }

        // Tab walks the controls in the order they are laid out, the ring shows on the one
        // reached, Space and Enter press it, and Escape closes the screen.
        // The remembered devices follow the store, by name, each with its code and when it was
        // last seen. By keyboard: Space on a device's switch lets its files in without asking,
        // and again keeps them out; Return on Forget removes the device, and the keyboard goes
        // on to the Forget that takes its place, until none is left.
        function test_rememberedDevices() {
            AppFixture.forgetDevices()
            open()
            const list = child("rememberedDevices")
            compare(list.count, 0)
            verify(child("noRememberedDevices").visible)
            AppFixture.rememberDevice("Desk", "d".repeat(64))
            AppFixture.rememberDevice("Attic", "a".repeat(64))
            compare(list.count, 2)
            verify(!child("noRememberedDevices").visible)
            compare(findChild(list.itemAt(0), "rememberedName").text, "Attic")
            compare(findChild(list.itemAt(1), "rememberedName").text, "Desk")
            const details = findChild(list.itemAt(0), "rememberedDetails")
            verify(/^Code \d{3} \d{3}  ·  Last seen: \d+ \w{3} \d{4}, \d\d:\d\d$/.test(details.text),
                   details.text)
            compare(details.textFormat, Text.PlainText)

            child("encryptTransfers").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(list.itemAt(0).forgetButton.activeFocus)
            keyClick(Qt.Key_Tab)
            const attic = findChild(list.itemAt(0), "autoAcceptSwitch")
            verify(attic.activeFocus)
            for (const on of [true, false]) {
                keyClick(Qt.Key_Space)
                compare(attic.on, on)
                verify(attic.activeFocus)
            }
            compare(findChild(list.itemAt(1), "autoAcceptSwitch").on, false)

            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Return)
            compare(list.count, 1)
            compare(findChild(list.itemAt(0), "rememberedName").text, "Desk")
            verify(list.itemAt(0).forgetButton.activeFocus)
            verify(list.itemAt(0).forgetButton.visualFocus)
            keyClick(Qt.Key_Return)
            compare(list.count, 0)
            verify(child("noRememberedDevices").visible)
            verify(child("encryptTransfers").activeFocus)
        }

        // On by default; Space on it turns encryption off in the store and on again.
        function test_encryptTransfers() {
            open()
            const option = child("encryptTransfers")
            verify(option.on)
            option.forceActiveFocus(Qt.TabFocusReason)
            for (const on of [false, true]) {
                keyClick(Qt.Key_Space)
                compare(SettingsService.encryptTransfers, on)
                compare(option.on, on)
            }
        }

        function test_keyboardAlone() {
            open()
            screen.forceActiveFocus()
            const order = ["backButton", "historyButton", "lightOption", "darkOption",
                           "changeLocation", "editButton"]
            for (const name of order) {
                keyClick(Qt.Key_Tab)
                verify(child(name).activeFocus, name)
                verify(child(name).visualFocus, name)
            }
            keyClick(Qt.Key_Space)
            verify(screen._nameCtrl.activeFocus)
            type("Den")
            keyClick(Qt.Key_Return)
            compare(SettingsService.customName, "Desk LampDen")
            verify(child("editButton").activeFocus)

            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            verify(child("darkOption").activeFocus)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Return)
            compare(SettingsService.themeMode, SettingsService.Light)

            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1, 2000)
        }
    }
}
