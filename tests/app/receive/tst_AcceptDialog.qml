// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Pebblecast
import PebblecastTest

// The request dialog: the row that says who the sender is, for each thing the flow can say, and
// the names and counts of a batch of any size.
Item {
    id: root
    width: 480
    height: 860

    Component { id: listComponent; TransferListFixture {} }
    Component { id: dialogComponent; AcceptDialog {} }

    TestCase {
        name: "AcceptDialog"
        when: windowShown

        property var dialog

        function cleanup() {
            if (dialog)
                dialog.close()
            dialog = null
        }

        // The dialog for a request of count files named f0.txt, f1.txt, ... of one byte each.
        function open(count) {
            const files = []
            for (let i = 0; i < count; ++i)
                files.push({ name: "f" + i + ".txt", size: 1 })
            const list = createTemporaryObject(listComponent, root)
            dialog = dialogComponent.createObject(root, { request: list.request("Alder", files) })
            dialog.open()
            tryCompare(dialog, "opened", true, 1000)
            return dialog
        }

        function test_namesAFewAndCountsTheRest_data() {
            return [
                { tag: "one", count: 1, listed: 1, more: "", title: "Incoming File",
                  total: "1 file  ·  1 B" },
                { tag: "all listed", count: 7, listed: 7, more: "", title: "Incoming Files (7)",
                  total: "7 files  ·  7 B" },
                { tag: "one more", count: 8, listed: 7, more: "and 1 more",
                  title: "Incoming Files (8)", total: "8 files  ·  8 B" },
                { tag: "ten thousand", count: 10000, listed: 7, more: "and 9,993 more",
                  title: "Incoming Files (10,000)", total: "10,000 files  ·  9.8 KB" }
            ]
        }

        // A large batch names its first files in header order and says how many more there
        // are; counts are grouped by thousands.
        function test_namesAFewAndCountsTheRest(data) {
            open(data.count)
            compare(findChild(dialog, "dialogTitle").text, data.title)
            compare(findChild(dialog, "totalRow").value, data.total)
            const names = findChild(dialog, "fileList")
            compare(names.count, data.listed)
            // Every listed name is in view at once.
            tryVerify(() => names.itemAtIndex(data.listed - 1) !== null, 1000)
            verify(!names.interactive)
            compare(findChild(names.itemAtIndex(0), "fileName").text, "f0.txt")
            compare(findChild(names.itemAtIndex(data.listed - 1), "fileName").text,
                    "f" + (data.listed - 1) + ".txt")
            const more = findChild(dialog, "moreFiles")
            compare(more.visible, data.more !== "")
            compare(more.text, data.more)
        }

        function test_trustRow_data() {
            return [
                { tag: "verified", note: "Verified device", warning: false },
                { tag: "new", note: "New device · code 123 456", warning: false },
                { tag: "plain", note: "Not encrypted", warning: false },
                { tag: "impostor", note: "This is not the <b>Desk</b> you know", warning: true },
                { tag: "unknown", note: "", warning: false }
            ]
        }

        function test_trustRow(data) {
            const list = createTemporaryObject(listComponent, root)
            const request = list.request("Desk", [{ name: "a.txt", size: 1 }])
            const dialog = createTemporaryObject(dialogComponent, root, {
                request: request,
                trustNote: data.note,
                trustWarning: data.warning
            })
            dialog.open()
            tryCompare(dialog, "opened", true, 1000)
            const row = findChild(dialog, "trustRow")
            compare(row.visible, data.note.length > 0)
            const value = findChild(row, "value")
            compare(value.text, data.note)
            compare(value.textFormat, Text.PlainText)
            compare(Qt.colorEqual(value.color, AppTheme.error), data.warning)
            dialog._answer(false)
        }
    }
}
