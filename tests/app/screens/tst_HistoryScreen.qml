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
    Component { id: historyComponent; HistoryScreen {} }
    Component { id: chipComponent; StatusChip {} }

    TestCase {
        name: "HistoryScreen"
        when: windowShown

        property var list
        property var stack
        property var screen

        // A list of records made from fields, oldest first, and the history open on it.
        function open(records) {
            list = createTemporaryObject(listComponent, root)
            for (const fields of records)
                list.add(fields)
            stack = createTemporaryObject(stackComponent, root)
            stack.push(bottomComponent)
            stack.push(historyComponent, { transferService: list })
            screen = stack.currentItem
            tryCompare(stack, "busy", false, 2000)
            return screen
        }

        function child(name) { return findChild(screen, name) }
        function rows() { return child("entries") }
        function row(index) { return rows().itemAtIndex(index) }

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
            compare(findChild(child("emptyHistory"), "emptyTitle").text, "No transfers yet")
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

        function test_rows(data) {
            open([{ fileName: "notes.txt", fileSize: 2048, direction: data.direction,
                    peerName: "Quiet Otter", status: "completed" }])
            const shown = row(0)
            compare(shown.prefix, data.prefix)
            compare(findChild(shown, "peerPrefix").text, data.prefix)
            compare(findChild(shown, "peerName").text, "Quiet Otter")
            compare(findChild(shown, "fileLine").text, "notes.txt  ·  2.0 KB")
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
            const fileLine = findChild(row(0), "fileLine")
            compare(fileLine.text, "<i>%1</i>.txt  ·  1 B")
            compare(fileLine.textFormat, Text.PlainText)
        }

        // Only finished records, in the list's order, newest first.
        function test_onlyFinishedInOrder() {
            open([{ fileName: "a.txt", status: "completed" },
                  { fileName: "b.txt", status: "inProgress" },
                  { fileName: "c.txt", status: "failed" },
                  { fileName: "d.txt", status: "cancelled" }])
            compare(rows().count, 3)
            const names = [0, 1, 2].map(i => row(i).record.fileName)
            compare(names, ["d.txt", "c.txt", "a.txt"])
            verify(child("clearAllButton").visible)
        }

        function test_chip_data() {
            return [
                { tag: "pending", status: TransferStatus.Pending, label: "Pending", color: "#4a4d6a" },
                { tag: "inProgress", status: TransferStatus.InProgress, label: "Active", color: "#6c63ff" },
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

        // Remove drops that one record at once, without asking.
        function test_removeAtOnce() {
            open([{ fileName: "keep.txt", status: "completed" },
                  { fileName: "drop.txt", status: "failed" }])
            mouseClick(findChild(row(0), "removeButton"))
            compare(clearDialog(), null)
            compare(list.transfers.length, 1)
            compare(list.transfers[0].fileName, "keep.txt")
            tryCompare(rows(), "count", 1, 1000)
            compare(row(0).record.fileName, "keep.txt")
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
            compare(row(0).record.fileName, "new.txt")
        }
    }
}
