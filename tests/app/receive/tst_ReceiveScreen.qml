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
    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: bottomComponent; Item {} }
    Component { id: receiveComponent; ReceiveScreen {} }
    Component {
        id: openerComponent
        QtObject {
            property var opened: []
            property var shown: []
            signal failed(string notice)
            function open(path) { opened = opened.concat([path]) }
            function showInFolder(path) { shown = shown.concat([path]) }
        }
    }

    SignalSpy { id: notices; target: Notices; signalName: "shown" }

    TestCase {
        name: "ReceiveScreen"
        when: windowShown

        property var list
        property var stack
        property var screen
        property var opener
        property var records

        // A batch of count files of size bytes, all received so far up to bytes, open on a
        // receive screen above another screen.
        function open(count, size, bytes) {
            list = createTemporaryObject(listComponent, root)
            stack = createTemporaryObject(stackComponent, root)
            opener = createTemporaryObject(openerComponent, root)
            records = []
            for (let i = 0; i < count; ++i)
                records.push(list.add({ fileName: "file" + i + ".txt", fileSize: size,
                                        status: "inProgress", bytesTransferred: bytes,
                                        savePath: "/saved/file" + i + ".txt" }))
            list.add({ fileName: "other.txt", fileSize: 10, status: "inProgress" })
            const request = list.request("Alder", records.map(r => ({ name: r.fileName,
                                                                      size: r.fileSize })))
            request.accept()
            list.reportBatch(request, records)
            stack.push(bottomComponent)
            stack.push(receiveComponent, { request: request, opener: opener })
            screen = stack.currentItem
            tryCompare(stack, "busy", false, 2000)
            return screen
        }

        function finish(record, status) {
            list.setBytes(record, status === "completed" ? record.fileSize : record.bytesTransferred)
            list.setStatus(record, status)
        }

        function text(name) { return findChild(screen, name).text }

        function cancelDialog() {
            const overlay = screen.Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                if (findChild(overlay.children[i], "cancelTitle") && overlay.children[i].visible)
                    return overlay.children[i]
            }
            return null
        }

        function test_receivingPhase() {
            open(3, 100, 50)
            compare(text("phaseTitle"), "Receiving Files")
            compare(text("subtitle"), "From Alder")
            compare(findChild(screen, "phaseGlyph").text, "download")
            compare(String(findChild(screen, "phaseGlyph").color), "#00b4d8")
            // The back arrow is an icon in the secondary text colour.
            compare(String(findChild(screen, "backButton").contentItem.color), "#8b8fa8")
            verify(findChild(screen, "spinner").visible)
            compare(text("fileCount"), "0 / 3 files")
            compare(text("percent"), "50%")
            compare(text("senderLine"), "From: Alder")
            compare(findChild(screen, "cards").count, 3)
            verify(findChild(screen, "cancelButton"))
        }

        function test_allCompleted() {
            open(3, 100, 50)
            records.forEach(r => finish(r, "completed"))
            list.notify()
            tryCompare(findChild(screen, "phaseTitle"), "text", "Transfer Complete", 1000)
            compare(text("subtitle"), "3 of 3 files received")
            compare(findChild(screen, "phaseGlyph").text, "check_circle")
            compare(String(findChild(screen, "percent").color), "#00c48c")
            compare(text("percent"), "100%")
            verify(!findChild(screen, "spinner").visible)
            const done = findChild(screen, "doneButton")
            compare(done.text, "Done")
            compare(done.glyph, "check_circle")
            compare(String(done.tint), "#00c48c")
            // The engine lets the request go once the batch is over; the sender stays named.
            list.release(screen.request)
            compare(screen.request, null)
            compare(text("senderLine"), "From: Alder")
            mouseClick(done)
            tryCompare(stack, "depth", 1, 1000)
        }

        // One failure: interrupted, the failed card tells why, the others can be opened.
        function test_oneFailed() {
            open(3, 100, 50)
            finish(records[0], "completed")
            list.setError(records[1], "Connection lost.")
            finish(records[1], "failed")
            finish(records[2], "completed")
            list.notify()
            tryCompare(findChild(screen, "phaseTitle"), "text", "Transfer Interrupted", 1000)
            compare(text("subtitle"), "2 of 3 files received")
            compare(String(findChild(screen, "phaseGlyph").color), "#ff9800")
            compare(findChild(screen, "phaseGlyph").text, "cancel")
            compare(text("fileCount"), "2 / 3 files")
            // Done wears the outcome's look, never the green check of a success.
            const done = findChild(screen, "doneButton")
            compare(done.glyph, "cancel")
            compare(String(done.tint), "#ff9800")

            const cards = findChild(screen, "cards")
            const opened = []
            for (let i = 0; i < cards.count; ++i) {
                const card = cards.itemAtIndex(i)
                const button = findChild(card, "openButton")
                if (card.status === TransferStatus.Failed) {
                    verify(!button.visible)
                    compare(findChild(card, "errorText").text, "Connection lost.")
                } else {
                    verify(button.visible)
                    mouseClick(button)
                }
            }
            compare(opener.opened.sort(), ["/saved/file0.txt", "/saved/file2.txt"])
            mouseClick(findChild(cards.itemAtIndex(0), "showButton"))
            compare(opener.shown, ["/saved/file2.txt"])
            // An opener that found no program for the file says so in a notice.
            const before = notices.count
            opener.failed("No application found to open file2.txt.")
            compare(notices.count, before + 1)
            compare(notices.signalArguments[before][0], "No application found to open file2.txt.")
        }

        // The cards are in the order of the transfer list, which the home screen's Receive tab
        // shows too: newest first, the batch's last file on top.
        function test_cardsInTheListsOrder() {
            open(3, 100, 0)
            const listed = list.transfers.filter(record => records.indexOf(record) >= 0)
            compare(listed.map(record => record.fileName), ["file2.txt", "file1.txt", "file0.txt"])
            const cards = findChild(screen, "cards")
            tryCompare(cards, "count", 3, 1000)
            for (let i = 0; i < 3; ++i) {
                tryVerify(() => cards.itemAtIndex(i) !== null, 1000)
                compare(cards.itemAtIndex(i).record, listed[i], "card " + i)
            }
        }

        // Counts of a thousand and more are grouped: 1,000 / 1,200 files.
        function test_countsInThousands() {
            open(1200, 10, 0)
            for (let i = 0; i < 1000; ++i)
                finish(records[i], "completed")
            list.notify()
            tryCompare(findChild(screen, "fileCount"), "text", "1,000 / 1,200 files", 2000)
            for (let i = 1000; i < 1200; ++i)
                finish(records[i], "failed")
            list.notify()
            tryCompare(findChild(screen, "subtitle"), "text", "1,000 of 1,200 files received", 2000)
        }

        function test_emptyFilesShowNoProgress() {
            open(2, 0, 0)
            records.forEach(r => finish(r, "completed"))
            list.notify()
            tryCompare(findChild(screen, "phaseTitle"), "text", "Transfer Complete", 1000)
            compare(text("percent"), "0%")
        }

        // A sender's cancel lets the bytes already on their way arrive, and the file then fails:
        // it is deleted, so the batch shows nothing received, never a full bar.
        function test_failedFileCountsNoBytes() {
            open(1, 1000, 996)
            compare(text("percent"), "99%")
            list.setError(records[0], "Sender disconnected or cancelled.")
            finish(records[0], "failed")
            list.notify()
            tryCompare(findChild(screen, "phaseTitle"), "text", "Transfer Interrupted", 1000)
            compare(text("fileCount"), "0 / 1 file")
            compare(text("percent"), "0%")
            compare(findChild(screen, "overallFill").width, 0)
        }

        // The cancel dialog shows its focus ring only when it was asked for with the keys, and
        // gives the keyboard back to the button it came from, ring and all.
        function test_cancelDialogRingFollowsTheKeys() {
            open(2, 100, 0)
            const cancel = findChild(screen, "cancelButton")
            mouseClick(cancel)
            tryVerify(() => cancelDialog() !== null, 1000)
            const keep = findChild(cancelDialog(), "continueButton")
            tryVerify(() => keep.activeFocus, 1000)
            verify(!findChild(keep, "focusRing").visible)
            mouseClick(keep)
            tryVerify(() => cancelDialog() === null, 1000)

            screen.forceActiveFocus()
            for (let i = 0; i < 10 && !cancel.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(cancel.visualFocus)
            keyClick(Qt.Key_Space)
            tryVerify(() => cancelDialog() !== null, 1000)
            const keptByKeys = findChild(cancelDialog(), "continueButton")
            tryVerify(() => keptByKeys.activeFocus, 1000)
            verify(findChild(keptByKeys, "focusRing").visible)
            keyClick(Qt.Key_Return)
            tryVerify(() => cancelDialog() === null, 1000)
            verify(cancel.activeFocus && cancel.visualFocus)
            compare(list.cancelCalls, 0)
        }

        // While files arrive, leaving asks first; only a yes cancels the receive.
        function test_cancelAsksFirst() {
            open(5, 100, 0)
            finish(records[4], "completed")
            finish(records[3], "completed")
            list.notify()
            tryCompare(findChild(screen, "fileCount"), "text", "2 / 5 files", 1000)

            mouseClick(findChild(screen, "cancelButton"))
            tryVerify(() => cancelDialog() !== null, 1000)
            mouseClick(findChild(cancelDialog(), "continueButton"))
            tryVerify(() => cancelDialog() === null, 1000)
            compare(list.cancelCalls, 0)

            mouseClick(findChild(screen, "backButton"))
            tryVerify(() => cancelDialog() !== null, 1000)
            mouseClick(screen, 5, 5)
            tryVerify(() => cancelDialog() === null, 1000)
            compare(list.cancelCalls, 0)
            compare(stack.depth, 2)

            keyClick(Qt.Key_Escape)
            tryVerify(() => cancelDialog() !== null, 1000)
            mouseClick(findChild(cancelDialog(), "confirmCancelButton"))
            compare(list.cancelCalls, 1)
            tryCompare(findChild(screen, "phaseTitle"), "text", "Transfer Interrupted", 1000)
            compare(text("subtitle"), "2 of 5 files received")
            verify(findChild(screen, "doneButton"))
            compare(stack.depth, 2)
            const cards = findChild(screen, "cards")
            let cancelled = 0
            for (let i = 0; i < cards.count; ++i)
                cancelled += cards.itemAtIndex(i).status === TransferStatus.Cancelled ? 1 : 0
            compare(cancelled, 3)
        }

        // Confirms the cancel by keyboard: Escape asks, Tab reaches the confirm button.
        function cancelByKeys() {
            screen.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            tryVerify(() => cancelDialog() !== null, 1000)
            const confirm = findChild(cancelDialog(), "confirmCancelButton")
            for (let i = 0; i < 5 && !confirm.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(confirm.activeFocus)
            keyClick(Qt.Key_Space)
            tryVerify(() => cancelDialog() === null, 1000)
        }

        function statuses(batch) { return batch.map(r => r.status) }

        // Two batches arrive at once: each screen's cancel stops its own batch only, and a
        // request the engine let go while the question was open leaves nothing to cancel.
        function test_cancelStopsOnlyItsOwnBatch() {
            open(2, 100, 0)
            const first = records
            const second = [list.add({ fileName: "b.txt", fileSize: 10, status: "inProgress" })]
            const secondRequest = list.request("Birch", [{ name: "b.txt", size: 10 }])
            secondRequest.accept()
            list.reportBatch(secondRequest, second)

            cancelByKeys()
            compare(list.cancelCalls, 1)
            compare(statuses(first), [TransferStatus.Cancelled, TransferStatus.Cancelled])
            compare(statuses(second), [TransferStatus.InProgress])

            stack.push(receiveComponent, { request: secondRequest, opener: opener })
            tryCompare(stack, "busy", false, 2000)
            screen = stack.currentItem
            keyClick(Qt.Key_Escape)
            tryVerify(() => cancelDialog() !== null, 1000)
            list.release(secondRequest)
            mouseClick(findChild(cancelDialog(), "confirmCancelButton"))
            tryVerify(() => cancelDialog() === null, 1000)
            compare(list.cancelCalls, 1)
            compare(statuses(second), [TransferStatus.InProgress])
        }
    }
}
