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

    Component { id: chooserComponent; FileChooser { host: root } }

    TestCase {
        name: "FilePicker"
        when: windowShown

        property var chooser
        property var picker
        property var browser
        property var chosen

        function init() {
            root.width = 480
            root.height = 860
            chosen = null
        }

        function cleanup() {
            if (picker && picker.visible)
                mouseClick(findChild(picker, "pickerCancel"))
            tryVerify(() => !picker || !picker.visible, 1000)
        }

        // The window's own picker, opened as the screens open it, in folder.
        function openIn(folder, properties) {
            LocalPaths.remember([LocalPaths.toUrl(folder + "/x")])
            chooser = createTemporaryObject(chooserComponent, root, properties || {})
            chooser.chosen.connect(urls => chosen = urls)
            verify(!chooser.portal.available)
            chooser.open()
            const overlay = root.Overlay.overlay
            tryVerify(() => {
                picker = null
                for (let i = 0; i < overlay.children.length; ++i) {
                    const item = overlay.children[i]
                    if (item.visible && item.opacity === 1 && findChild(item, "pickerList"))
                        picker = item
                }
                return picker !== null
            }, 2000)
            browser = findChild(picker, "pickerList").model
            compare(browser.folder, folder)
        }

        function row(name) {
            const list = findChild(picker, "pickerList")
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item && item.name === name)
                    return item
            }
            fail("no row " + name)
        }

        function names(urls) {
            return urls.map(url => String(url).replace(/^.*\//, ""))
        }

        // Control adds one file, Shift a run from the last one tapped; folders come first and
        // are gone into, never chosen. Open hands over the files in the list's order, and the
        // next trip starts in the folder they came from.
        function test_severalFilesAtOnce() {
            const folder = AppFixture.folderWith(["b.txt", "a.txt", "D.bin", "c.bin", "sub/", "sub/e.txt"])
            openIn(folder)
            compare(findChild(picker, "pickerList").count, 5)
            compare(findChild(picker, "pickerList").itemAtIndex(0).name, "sub")
            mouseClick(row("b.txt"))
            mouseClick(row("D.bin"), 5, 5, Qt.LeftButton, Qt.ShiftModifier)
            compare(browser.selectedCount, 3)
            mouseClick(row("a.txt"), 5, 5, Qt.LeftButton, Qt.ControlModifier)
            mouseClick(row("c.bin"), 5, 5, Qt.LeftButton, Qt.ControlModifier)
            compare(browser.selectedCount, 3)
            compare(findChild(picker, "pickerChoice").text, "3 files selected")
            mouseClick(row("sub"))
            compare(browser.selectedCount, 3)
            mouseClick(findChild(picker, "pickerOpen"))
            tryVerify(() => chosen !== null, 1000)
            compare(names(chosen), ["a.txt", "b.txt", "D.bin"])
            compare(LocalPaths.lastFolder, folder)

            openIn(folder)
            mouseDoubleClickSequence(row("sub"))
            tryCompare(browser, "folder", folder + "/sub", 1000)
            mouseDoubleClickSequence(row("e.txt"))
            tryVerify(() => chosen.length === 1, 1000)
            compare(names(chosen), ["e.txt"])
            openIn(folder + "/sub")
            mouseClick(findChild(picker, "pickerCancel"))
        }

        // By keys alone: the list has the keyboard, Space takes a file in or out, Backspace
        // goes up, Enter goes into a folder or opens what is selected, Escape closes.
        function test_byKeyboard() {
            const folder = AppFixture.folderWith(["a.txt", "b.txt", "sub/", "sub/c.txt"])
            openIn(folder)
            const list = findChild(picker, "pickerList")
            tryVerify(() => list.activeFocus, 1000)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(browser.folder, folder + "/sub")
            keyClick(Qt.Key_Backspace)
            compare(browser.folder, folder)
            list.currentIndex = 1
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Space)
            compare(browser.selectedCount, 2)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !picker || !picker.visible, 1000)
            compare(chosen, null)
        }

        // Name, size and date keep columns of their own in every row, at the largest window
        // and the smallest; the filter keeps its width and narrows the list.
        function test_layout_data() {
            return [
                { tag: "480x860", width: 480, height: 860 },
                { tag: "380x680", width: 380, height: 680 },
            ]
        }

        function test_layout(data) {
            root.width = data.width
            root.height = data.height
            const folder = AppFixture.folderWith(["a rather long name of a holiday photo taken in the summer.jpg",
                                                  "notes.txt", "Quarterly Report 2026 final version.pdf",
                                                  "archive/"], 734003200)
            openIn(folder)
            const list = findChild(picker, "pickerList")
            waitForRendering(list)
            // Where a text's letters are drawn, not only its box.
            const drawn = (text, item) => {
                const x = text.mapToItem(item, 0, 0).x
                const left = text.horizontalAlignment === Text.AlignRight
                    ? x + text.width - text.contentWidth : x
                return { left: left, right: left + Math.min(text.contentWidth, text.width) }
            }
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                const texts = ["entryName", "entrySize", "entryDate"]
                    .map(name => findChild(item, name)).filter(text => text.visible)
                for (let t = 1; t < texts.length; ++t)
                    verify(drawn(texts[t - 1], item).right + 4 <= drawn(texts[t], item).left,
                           item.name + ": " + texts[t - 1].text + " | " + texts[t].text)
                verify(drawn(texts[texts.length - 1], item).right <= item.width, item.name)
                verify(findChild(item, "entryDate").visible || data.width < 480, "date in " + item.name)
            }
            const filter = findChild(picker, "pickerFilter")
            verify(filter.width >= 200)
            verify(filter.height >= filter.implicitHeight)
            filter.forceActiveFocus()
            for (const character of "NOTES")
                keyClick(character)
            tryCompare(list, "count", 2, 1000)
            compare(list.itemAtIndex(1).name, "notes.txt")
            mouseClick(findChild(picker, "pickerCancel"))
        }

        // A folder is chosen as highlighted, or, with none highlighted, the folder shown; the
        // footer says which.
        function test_choosingAFolder() {
            const folder = AppFixture.folderWith(["x/", "y/", "y/inner/", "file.txt"])
            openIn(folder, { folders: true })
            compare(findChild(picker, "pickerList").count, 2)
            compare(findChild(picker, "pickerChoice").text, "Folder: " + LocalPaths.shortened(folder))
            mouseClick(row("y"))
            compare(findChild(picker, "pickerChoice").text, "Folder: " + LocalPaths.shortened(folder + "/y"))
            compare(findChild(picker, "pickerOpen").text, "Select Folder")
            mouseClick(findChild(picker, "pickerOpen"))
            tryVerify(() => chosen !== null, 1000)
            compare(chosen.map(url => LocalPaths.fromUrl(url)), [folder + "/y"])

            openIn(folder, { folders: true })
            mouseDoubleClickSequence(row("y"))
            tryCompare(browser, "folder", folder + "/y", 1000)
            mouseClick(findChild(picker, "pickerOpen"))
            tryVerify(() => LocalPaths.fromUrl(chosen[0]) === folder + "/y", 1000)
        }
    }
}
