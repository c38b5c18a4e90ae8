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

    Component { id: listComponent; TransferListFixture {} }
    Component { id: discoveryComponent; DiscoveryFixture {} }
    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: bottomComponent; Item {} }
    Component { id: historyComponent; HistoryScreen {} }
    Component { id: chipComponent; StatusChip {} }

    SignalSpy { id: notices; target: Notices; signalName: "shown" }

    TestCase {
        name: "HistoryScreen"
        when: windowShown

        property var list
        property var stack
        property var screen

        // A list of records made from fields, oldest first, and the history open on it, with
        // the peers heard given as [{ name, ip }].
        function open(records, heard) {
            list = createTemporaryObject(listComponent, root)
            for (const fields of records)
                list.add(fields)
            const discovery = createTemporaryObject(discoveryComponent, root)
            for (const peer of heard || [])
                discovery.addPeer(peer)
            stack = createTemporaryObject(stackComponent, root)
            stack.push(bottomComponent)
            stack.push(historyComponent, { transferService: list, discovery: discovery })
            screen = stack.currentItem
            tryCompare(stack, "busy", false, 2000)
            return screen
        }

        function child(name) { return findChild(screen, name) }
        function rows() { return child("entries") }
        function row(index) { return rows().itemAtIndex(index) }
        function files(index) {
            const shown = findChild(row(index), "files")
            const found = []
            for (let i = 0; i < shown.children.length; ++i) {
                if (shown.children[i].record)
                    found.push(shown.children[i])
            }
            return found
        }

        // One batch of three files that ended three ways, after a single earlier file.
        function batchOfThree() {
            const start = new Date(2025, 2, 14, 9, 5)
            return [
                { fileName: "earlier.txt", status: "completed", batchId: "earlier",
                  startTime: new Date(2025, 2, 13, 18, 40) },
                { fileName: "a.txt", fileSize: 1024, status: "completed", batchId: "three",
                  startTime: start },
                { fileName: "b.txt", fileSize: 1024, status: "failed", batchId: "three",
                  errorMessage: "Connection lost.", startTime: start },
                { fileName: "c.txt", fileSize: 1024, status: "cancelled", batchId: "three",
                  errorMessage: "Cancelled by the sender.", startTime: start }
            ]
        }

        function clearDialog() {
            const overlay = screen.Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                if (findChild(overlay.children[i], "clearTitle") && overlay.children[i].visible)
                    return overlay.children[i]
            }
            return null
        }

        function openClearDialog() {
            mouseClick(child("clearAllButton"))
            tryVerify(() => clearDialog() !== null, 1000)
            return clearDialog()
        }

        // Nothing finished: the empty state, and no way to clear, even with a transfer running.
        function test_emptyWhileRunning() {
            open([{ fileName: "big.iso", fileSize: 100, status: "inProgress" },
                  { fileName: "next.iso", fileSize: 100, status: "pending" }])
            verify(child("emptyHistory").visible)
            const title = findChild(child("emptyHistory"), "emptyTitle")
            compare(title.text, "No transfers yet")
            compare(title.font.weight, 500)
            compare(findChild(child("emptyHistory"), "emptyHint").text,
                    "Completed transfers will appear here.")
            verify(!child("clearAllButton").visible)
            verify(!rows().visible)
        }

        function test_rows_data() {
            return [
                { tag: "received", direction: "receiving", prefix: "from:  ", glyph: "south_west",
                  color: "#00c48c" },
                { tag: "sent", direction: "sending", prefix: "to:  ", glyph: "north_east",
                  color: "#6c63ff" }
            ]
        }

        // The word before the name in the secondary colour and weight 400, the name in the text
        // colour and weight 700, each drawn as it is written; then what and when.
        function test_rows(data) {
            open([{ fileName: "notes.txt", fileSize: 2048, direction: data.direction,
                    peerName: "Quiet <b>Otter</b>", status: "completed",
                    startTime: new Date(2025, 2, 14, 9, 5) }])
            const shown = row(0)
            const prefix = findChild(shown, "peerPrefix")
            const name = findChild(shown, "peerName")
            compare(prefix.text, data.prefix)
            compare(prefix.font.weight, 400)
            compare(String(prefix.color), String(AppTheme.secondaryOf(shown)))
            compare(prefix.textFormat, Text.PlainText)
            compare(name.text, "Quiet <b>Otter</b>")
            compare(name.font.weight, 700)
            compare(String(name.color), String(AppTheme.text))
            compare(name.textFormat, Text.PlainText)
            verify(name.x >= prefix.x + prefix.width)
            compare(findChild(shown, "summaryLine").text, "notes.txt  ·  2.0 KB")
            compare(findChild(shown, "whenLine").text, "14 Mar 2025, 09:05")
            compare(findChild(shown, "directionGlyph").text, data.glyph)
            compare(String(findChild(shown, "directionGlyph").color), data.color)
            compare(findChild(shown, "statusChip").label, "Done")
        }

        // A peer's name and a file's name are drawn as written, markup and all.
        function test_namesAsWritten() {
            const name = "<b>Eve</b> &amp; <img src=\"http://127.0.0.1:9/x.png\">"
            open([{ fileName: "<i>%1</i>.txt", fileSize: 1, peerName: name, status: "completed" }])
            const peerName = findChild(row(0), "peerName")
            compare(peerName.text, name)
            compare(peerName.textFormat, Text.PlainText)
            const summaryLine = findChild(row(0), "summaryLine")
            compare(summaryLine.text, "<i>%1</i>.txt  ·  1 B")
            compare(summaryLine.textFormat, Text.PlainText)
            mouseClick(findChild(row(0), "batchHeader"))
            tryVerify(() => findChild(row(0), "files").visible, 1000)
            const fileName = findChild(files(0)[0], "batchFileName")
            compare(fileName.text, "<i>%1</i>.txt")
            compare(fileName.textFormat, Text.PlainText)
        }

        // Only finished records, in the list's order, newest first; a record stored before
        // batches were recorded is a row of its own.
        function test_onlyFinishedInOrder() {
            open([{ fileName: "a.txt", status: "completed" },
                  { fileName: "b.txt", status: "inProgress" },
                  { fileName: "c.txt", status: "failed" },
                  { fileName: "d.txt", status: "cancelled" }])
            compare(rows().count, 3)
            const names = [0, 1, 2].map(i => row(i).records[0].fileName)
            compare(names, ["d.txt", "c.txt", "a.txt"])
            verify(child("clearAllButton").visible)
        }

        // A run adds to the hundred records loaded: the screen still shows no more than the
        // stored history holds.
        function test_neverMoreRowsThanRecords() {
            const records = []
            for (let i = 0; i < 120; ++i)
                records.push({ fileName: "f" + i + ".txt", status: "completed" })
            open(records)
            compare(list.transfers.length, 120)
            compare(rows().count, 100)
            compare(entries().count, 100)
        }

        function entries() { return screen.entries }

        // One row for the batch, with its count, size, start and outcome; pressed, it opens to
        // its files with each one's reason, closes, and opens again; the other row stays shut.
        function test_batchOpensWithTheMouse() {
            open(batchOfThree())
            compare(rows().count, 2)
            const batch = row(0)
            compare(findChild(batch, "summaryLine").text, "3 files  ·  3.0 KB")
            compare(findChild(batch, "whenLine").text, "14 Mar 2025, 09:05")
            compare(findChild(batch, "statusChip").label, "1 failed")
            compare(String(findChild(batch, "statusChip").tint), "#ff5c6b")
            verify(!findChild(batch, "files").visible)

            for (let round = 0; round < 2; ++round) {
                mouseClick(findChild(batch, "batchHeader"))
                tryVerify(() => findChild(batch, "files").visible, 1000)
                const shown = files(0)
                compare(shown.map(file => findChild(file, "batchFileName").text),
                        ["c.txt", "b.txt", "a.txt"])
                compare(shown.map(file => findChild(file, "fileStatus").label),
                        ["Cancelled", "Failed", "Done"])
                const reasons = shown.map(file => findChild(file, "reason"))
                compare(reasons.map(reason => reason.visible), [true, true, false])
                compare(reasons[1].text, "Connection lost.")
                compare(String(reasons[1].color), "#ff5c6b")
                compare(reasons[0].text, "Cancelled by the sender.")
                compare(findChild(batch, "openGlyph").text, "expand_less")
                verify(!findChild(row(1), "files").visible)
                verify(!findChild(batch, "batchHeader").visualFocus)

                mouseClick(findChild(batch, "batchHeader"))
                tryVerify(() => !findChild(batch, "files").visible, 1000)
                compare(findChild(batch, "openGlyph").text, "expand_more")
            }
        }

        // With the keyboard alone: Tab reaches the row, Space, Enter and Return open and close
        // it, Tab goes on to its remove button, Enter removes the batch and the keyboard lands on
        // the row now in its place; Escape leads back.
        function test_batchByKeyboard() {
            open(batchOfThree())
            child("clearAllButton").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const header = findChild(row(0), "batchHeader")
            verify(header.activeFocus)
            verify(header.visualFocus)
            for (const key of [Qt.Key_Space, Qt.Key_Enter, Qt.Key_Return, Qt.Key_Space]) {
                const wasOpen = findChild(row(0), "files").visible
                keyClick(key)
                tryVerify(() => findChild(row(0), "files").visible === !wasOpen, 1000)
            }
            keyClick(Qt.Key_Tab)
            verify(row(0).removeButton.visualFocus)
            keyClick(Qt.Key_Enter)
            tryCompare(rows(), "count", 1, 1000)
            compare(list.transfers.length, 1)
            compare(list.transfers[0].fileName, "earlier.txt")
            tryVerify(() => findChild(row(0), "batchHeader").activeFocus, 1000)
            verify(findChild(row(0), "batchHeader").visualFocus)

            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            tryVerify(() => child("emptyHistory").visible, 1000)
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1, 2000)
        }

        // "Send Again" by the keys, twice: the send screen opens on the files of the batch that
        // did not arrive and are still there, for the device found by the batch's name; the one
        // gone is left out, and said so. A batch that arrived whole does not offer it.
        function test_sendAgainByKeyboard() {
            const here = decodeURIComponent(Qt.resolvedUrl("tst_HistoryScreen.qml").toString()
                                            .substring("file://".length))
            const there = here.replace("tst_HistoryScreen.qml", "tst_historymodel.cpp")
            const sent = { direction: "sending", peerName: "Quiet Otter", batchId: "sent",
                           fileSize: 10 }
            open([{ fileName: "whole.txt", status: "completed", direction: "sending",
                    batchId: "whole", sourcePath: here },
                  Object.assign({ fileName: "a.txt", status: "completed", sourcePath: here }, sent),
                  Object.assign({ fileName: "tst_HistoryScreen.qml", status: "failed",
                                  sourcePath: here }, sent),
                  Object.assign({ fileName: "gone.txt", status: "cancelled",
                                  sourcePath: here + ".gone" }, sent),
                  Object.assign({ fileName: "tst_historymodel.cpp", status: "cancelled",
                                  sourcePath: there }, sent)],
                 [{ name: "Quiet Otter", ip: "10.0.0.9", port: 4321 }])
            verify(!row(1).sendsAgain)
            for (let round = 0; round < 2; ++round) {
                notices.clear()
                child("clearAllButton").forceActiveFocus()
                keyClick(Qt.Key_Tab)
                verify(findChild(row(0), "batchHeader").activeFocus)
                if (!row(0).open)
                    keyClick(Qt.Key_Return)
                tryVerify(() => row(0).sendAgainButton.visible, 1000)
                for (let presses = 0; presses < 10 && !row(0).sendAgainButton.activeFocus;
                     ++presses)
                    keyClick(Qt.Key_Tab)
                verify(row(0).sendAgainButton.visualFocus)
                keyClick(Qt.Key_Return)
                tryCompare(stack, "depth", 3, 2000)
                tryCompare(stack, "busy", false, 2000)
                const send = stack.currentItem
                compare(send.target.port, 4321)
                compare(send.files.count, 2)
                const names = [0, 1].map(i => findChild(send, "fileRows").itemAtIndex(i).name)
                compare(names.sort(), ["tst_HistoryScreen.qml", "tst_historymodel.cpp"])
                compare(notices.count, 1)
                compare(notices.signalArguments[0][0],
                        "1 file is no longer there and was left out")
                keyClick(Qt.Key_Escape)
                tryCompare(stack, "depth", 2, 2000)
                tryCompare(stack, "busy", false, 2000)
            }
        }

        // A received file whose name was taken shows the name it was saved under.
        function test_savedName() {
            open([{ fileName: "pic1.jpg", fileSize: 2048, status: "completed",
                    savePath: "/home/me/received/pic1(1).jpg" },
                  { fileName: "pic2.jpg", fileSize: 2048, status: "completed", batchId: "two",
                    savePath: "/home/me/received/pic2(3).jpg" },
                  { fileName: "pic3.jpg", fileSize: 2048, status: "completed", batchId: "two",
                    savePath: "/home/me/received/pic3.jpg" }])
            compare(findChild(row(1), "summaryLine").text, "pic1(1).jpg  ·  2.0 KB")
            mouseClick(findChild(row(0), "batchHeader"))
            tryVerify(() => findChild(row(0), "files").visible, 1000)
            compare(files(0).map(file => findChild(file, "batchFileName").text),
                    ["pic3.jpg", "pic2(3).jpg"])
        }

        // A send to a typed address is listed under the device's name once discovery hears it.
        function test_typedAddressNamed() {
            open([{ fileName: "notes.txt", direction: "sending", peerName: "10.0.0.9",
                    peerIp: "10.0.0.9", status: "completed" },
                  { fileName: "other.txt", direction: "sending", peerName: "10.0.0.7",
                    peerIp: "10.0.0.7", status: "completed" }],
                 [{ name: "Quiet Otter", ip: "10.0.0.9" }])
            compare(findChild(row(0), "peerName").text, "10.0.0.7")
            compare(findChild(row(1), "peerName").text, "Quiet Otter")
        }

        function test_chip_data() {
            return [
                { tag: "pending", status: TransferStatus.Pending, label: "Pending", color: "#4a4d6a" },
                { tag: "inProgress", status: TransferStatus.InProgress, label: "Active", color: "#00b4d8" },
                { tag: "completed", status: TransferStatus.Completed, label: "Done", color: "#00c48c" },
                { tag: "failed", status: TransferStatus.Failed, label: "Failed", color: "#ff5c6b" },
                { tag: "cancelled", status: TransferStatus.Cancelled, label: "Cancelled", color: "#ffb547" }
            ]
        }

        function test_chip(data) {
            const chip = createTemporaryObject(chipComponent, root, { status: data.status })
            compare(chip.label, data.label)
            compare(String(chip.tint), data.color)
        }

        // Remove drops the whole batch at once, without asking.
        function test_removeAtOnce() {
            open([{ fileName: "keep.txt", status: "completed" },
                  { fileName: "drop1.txt", status: "failed", batchId: "drop" },
                  { fileName: "drop2.txt", status: "completed", batchId: "drop" }])
            mouseClick(findChild(row(0), "removeButton"))
            compare(clearDialog(), null)
            compare(list.transfers.length, 1)
            compare(list.transfers[0].fileName, "keep.txt")
            tryCompare(rows(), "count", 1, 1000)
            compare(row(0).records[0].fileName, "keep.txt")
            // The keyboard is back on the screen, where Escape leads back.
            tryVerify(() => screen.activeFocus, 1000)
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1, 2000)
        }

        // Cancel, a tap outside and Escape keep every record; Clear all empties the list.
        function test_clearAllAsks() {
            open([{ fileName: "one.txt", status: "completed" },
                  { fileName: "two.txt", status: "cancelled" }])
            mouseClick(findChild(openClearDialog(), "cancelClearButton"))
            tryVerify(() => clearDialog() === null, 1000)
            openClearDialog()
            mouseClick(screen, 5, 5)
            tryVerify(() => clearDialog() === null, 1000)
            openClearDialog()
            keyClick(Qt.Key_Escape)
            tryVerify(() => clearDialog() === null, 1000)
            compare(list.transfers.length, 2)
            compare(rows().count, 2)
            compare(stack.depth, 2)

            mouseClick(findChild(openClearDialog(), "confirmClearButton"))
            compare(list.transfers.length, 0)
            tryVerify(() => child("emptyHistory").visible, 1000)
            verify(!child("clearAllButton").visible)
        }

        // The dialog with the keyboard alone: it opens on Cancel; Tab and Enter reach Clear all.
        function test_clearDialogByKeyboard() {
            open([{ fileName: "one.txt", status: "completed" }])
            child("clearAllButton").forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => clearDialog() !== null, 1000)
            verify(findChild(clearDialog(), "cancelClearButton").activeFocus)
            keyClick(Qt.Key_Space)
            tryVerify(() => clearDialog() === null, 1000)
            compare(list.transfers.length, 1)

            child("clearAllButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => clearDialog() !== null, 1000)
            keyClick(Qt.Key_Tab)
            verify(findChild(clearDialog(), "confirmClearButton").activeFocus)
            verify(findChild(clearDialog(), "confirmClearButton").visualFocus)
            keyClick(Qt.Key_Enter)
            compare(list.transfers.length, 0)
            tryVerify(() => clearDialog() === null, 1000)

            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1, 2000)
        }

        // A transfer that ends while the screen is open joins the list by itself.
        function test_finishingTransferAppears() {
            open([{ fileName: "old.txt", status: "completed" }])
            const running = list.add({ fileName: "new.txt", status: "inProgress" })
            wait(50)
            compare(rows().count, 1)
            list.setStatus(running, "completed")
            list.notify()
            tryCompare(rows(), "count", 2, 1000)
            // Once the list has laid its new row out.
            tryVerify(() => row(0).records[0].fileName === "new.txt", 1000)
        }
    }
}
