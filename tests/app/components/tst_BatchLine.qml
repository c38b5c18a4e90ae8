// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Pebblecast
import PebblecastTest

Item {
    id: root
    width: 480
    height: 200

    Component { id: listComponent; TransferListFixture {} }
    Component { id: batchComponent; BatchModel {} }
    Component { id: lineComponent; BatchLine { width: 440 } }

    TestCase {
        name: "BatchLine"
        when: windowShown

        property var list
        property var batch
        property var line

        // A batch of records given as [status, bytes, size], on a line.
        function show(records) {
            list = createTemporaryObject(listComponent, root)
            const made = records.map(r => list.add({ fileName: "f.bin", status: r[0],
                                                     bytesTransferred: r[1], fileSize: r[2] }))
            batch = createTemporaryObject(batchComponent, root)
            batch.setRecords(made)
            line = createTemporaryObject(lineComponent, root, { batch: batch })
            return made
        }

        function text(name) { return findChild(line, name).text }
        function shown(name) { return findChild(line, name).visible }

        // While the batch moves: files and bytes done of all, the per cent, the batch's speed
        // in the accent colour and the time it still needs.
        function test_running() {
            show([["completed", 100, 100], ["inProgress", 50, 100], ["pending", 0, 2048]])
            compare(text("fileCount"), "1 / 3 files")
            compare(text("batchBytes"), "150 B / 2.2 KB")
            compare(text("percent"), "6%")
            verify(shown("batchSpeed"))
            compare(text("batchSpeed"), batch.speedLabel)
            compare(String(findChild(line, "batchSpeed").color), "#00b4d8")
            verify(shown("batchRemaining"))
            compare(text("batchRemaining"), "ETA: " + batch.remainingLabel)
            compare(String(findChild(line, "overallFill").color), "#00b4d8")
        }

        // Before the receiver answers nothing moves yet: the counts, but no speed.
        function test_waitingForTheAnswer() {
            show([["pending", 0, 100], ["pending", 0, 100]])
            compare(text("fileCount"), "0 / 2 files")
            compare(text("batchBytes"), "0 B / 200 B")
            verify(!shown("batchSpeed"))
            verify(!shown("batchRemaining"))
        }

        function test_ended_data() {
            return [
                { tag: "complete", records: [["completed", 100, 100], ["completed", 5, 5]],
                  files: "2 / 2 files", bytes: "105 B / 105 B", percent: "100%",
                  color: "#00c48c" },
                { tag: "interrupted", records: [["completed", 100, 100], ["failed", 99, 100]],
                  files: "1 / 2 files", bytes: "100 B / 200 B", percent: "50%",
                  color: "#ff9800" }
            ]
        }

        // Once every file has ended the line keeps its counts in the colour of the outcome and
        // drops the speed.
        function test_ended(data) {
            show(data.records)
            compare(text("fileCount"), data.files)
            compare(text("batchBytes"), data.bytes)
            compare(text("percent"), data.percent)
            compare(String(findChild(line, "percent").color), data.color)
            compare(String(findChild(line, "overallFill").color), data.color)
            verify(!shown("batchSpeed"))
            verify(!shown("batchRemaining"))
        }

        // Counts are grouped in threes, and the line follows its records as they change.
        function test_manyFilesCounting() {
            const records = []
            for (let i = 0; i < 1200; ++i)
                records.push(["pending", 0, 1024])
            records[0][0] = "inProgress"
            const made = show(records)
            compare(text("fileCount"), "0 / 1,200 files")
            compare(text("batchBytes"), "0 B / 1.17 MB")
            for (let i = 0; i < 1001; ++i) {
                list.setBytes(made[i], 1024)
                list.setStatus(made[i], "completed")
            }
            tryCompare(findChild(line, "fileCount"), "text", "1,001 / 1,200 files", 1000)
            compare(text("percent"), "83%")
        }
    }
}
