// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Pebblecast
import PebblecastTest

Item {
    id: root
    width: 480
    height: 300

    Component { id: listComponent; TransferListFixture {} }
    Component { id: cardComponent; TransferCard { width: 440 } }
    Component {
        id: listViewComponent
        ListView {
            width: 440
            height: 300
            model: TransferListModel {}
            delegate: TransferCard { width: 440 }
        }
    }

    TestCase {
        name: "TransferCard"
        when: windowShown

        property var list

        function init() { list = createTemporaryObject(listComponent, root) }
        function cleanup() { AppFixture.resetSettings() }

        function makeCard(fields, extra) {
            const record = list.add(fields)
            const props = Object.assign({ record: record, speedLabel: "", etaLabel: "" },
                                        extra || {})
            return createTemporaryObject(cardComponent, root, props)
        }

        function blocks(card) {
            return {
                progress: findChild(card, "progressBlock").visible,
                error: findChild(card, "errorBlock").visible,
                open: findChild(card, "openButton").visible
            }
        }

        function test_blocks_data() {
            return [
                { tag: "pending", status: "pending", bytes: 0, size: 100,
                  progress: false, error: false, icon: "hourglass_empty", color: "#4a4d6a" },
                { tag: "in progress", status: "inProgress", bytes: 40, size: 100,
                  progress: true, error: false, icon: "download", color: "#00b4d8" },
                { tag: "completed", status: "completed", bytes: 100, size: 100,
                  progress: true, error: false, icon: "check_circle", color: "#00c48c" },
                { tag: "completed empty", status: "completed", bytes: 0, size: 0,
                  progress: false, error: false, icon: "check_circle", color: "#00c48c" },
                { tag: "failed with message", status: "failed", bytes: 40, size: 100,
                  message: "Connection lost.", progress: false, error: true, icon: "error",
                  color: "#ff5c6b" },
                { tag: "failed without message", status: "failed", bytes: 40, size: 100,
                  progress: false, error: false, icon: "error", color: "#ff5c6b" },
                { tag: "cancelled", status: "cancelled", bytes: 40, size: 100,
                  progress: false, error: false, icon: "cancel", color: "#ffb547" }
            ]
        }

        function test_blocks(data) {
            const fields = { fileName: "notes.txt", fileSize: data.size, status: data.status,
                             bytesTransferred: data.bytes }
            if (data.message)
                fields.errorMessage = data.message
            const card = makeCard(fields)
            compare(blocks(card), { progress: data.progress, error: data.error, open: false })
            compare(findChild(card, "statusIcon").text, data.icon)
            compare(String(card.statusColor), data.color)
            if (data.error)
                compare(findChild(card, "errorText").text, data.message)
            if (data.status === "completed" && data.progress) {
                verify(findChild(card, "percent").visible)
                compare(findChild(card, "percent").text, "100%")
                compare(findChild(card, "progressFill").width, findChild(card, "progressTrack").width)
                verify(!findChild(card, "speed").visible)
            }
            if (data.status === "inProgress") {
                verify(findChild(card, "speed").visible)
                compare(findChild(card, "eta").text.substring(0, 5), "ETA: ")
                verify(!findChild(card, "percent").visible)
                compare(findChild(card, "amounts").text, "40 B / 100 B")
            }
        }

        function test_fileIcon_data() {
            return [
                { tag: "Report.PDF", name: "Report.PDF", glyph: "picture_as_pdf" },
                { tag: "archive.tar.7Z", name: "archive.tar.7Z", glyph: "folder_zip" },
                { tag: "Makefile", name: "Makefile", glyph: "insert_drive_file" },
                { tag: "png without a dot", name: "png", glyph: "image" },
                { tag: "clip.MOV", name: "clip.MOV", glyph: "videocam" },
                { tag: "song.flac", name: "song.flac", glyph: "audio_file" },
                { tag: "main.ts", name: "main.ts", glyph: "code" },
                { tag: "trailing dot", name: "file.", glyph: "insert_drive_file" }
            ]
        }

        function test_fileIcon(data) {
            const card = makeCard({ fileName: data.name, fileSize: 1 })
            compare(findChild(card, "fileIcon").text, data.glyph)
        }

        function test_savedName_data() {
            return [
                { tag: "saved under another name", direction: "receiving",
                  savePath: "/home/me/received/pic1(1).jpg", shown: "pic1(1).jpg" },
                { tag: "in a folder that was taken", direction: "receiving",
                  savePath: "/home/me/received/photos(1)/pic1.jpg", savedName: "photos(1)/pic1.jpg",
                  shown: "photos(1)/pic1.jpg" },
                { tag: "sent", direction: "sending", shown: "pic1.jpg" }
            ]
        }

        // A received file shows the name it was saved under, which differs from the announced
        // one where that was taken.
        function test_savedName(data) {
            const fields = { fileName: data.savedName ? "photos/pic1.jpg" : "pic1.jpg",
                             fileSize: 5, direction: data.direction, status: "completed",
                             bytesTransferred: 5 }
            if (data.savePath)
                fields.savePath = data.savePath
            if (data.savedName)
                fields.savedName = data.savedName
            const card = makeCard(fields)
            compare(findChild(card, "fileName").text, data.shown)
            compare(findChild(card, "fileIcon").text, "image")
        }

        function test_direction_data() {
            return [
                { tag: "receiving", direction: "receiving", peer: "Alder",
                  line: "From Alder • 2.0 KB", arrow: "arrow_downward", color: "#00b4d8",
                  icon: "download" },
                { tag: "sending", direction: "sending", peer: "Alder", line: "To Alder • 2.0 KB",
                  arrow: "arrow_upward", color: "#6c63ff", icon: "upload" },
                // A peer's name is drawn as written.
                { tag: "markers and markup", direction: "receiving", peer: "<b>%1</b> %2",
                  line: "From <b>%1</b> %2 • 2.0 KB", arrow: "arrow_downward", color: "#00b4d8",
                  icon: "download" }
            ]
        }

        function test_direction(data) {
            const card = makeCard({ fileName: "a.bin", fileSize: 2048, direction: data.direction,
                                    peerName: data.peer, status: "inProgress" })
            compare(findChild(card, "peerLine").text, data.line)
            compare(findChild(card, "peerLine").textFormat, Text.PlainText)
            compare(findChild(card, "directionArrow").text, data.arrow)
            compare(String(findChild(card, "directionArrow").color), data.color)
            compare(findChild(card, "statusIcon").text, data.icon)
        }

        function test_openOnlyOnACompletedReceivedFileWithAnAction_data() {
            return [
                { tag: "received with action", direction: "receiving", action: true, shown: true },
                { tag: "received without action", direction: "receiving", action: false, shown: false },
                { tag: "sent with action", direction: "sending", action: true, shown: false }
            ]
        }

        function test_openOnlyOnACompletedReceivedFileWithAnAction(data) {
            let opened = 0
            const extra = data.action ? { openAction: function() { opened++ } } : {}
            const card = makeCard({ fileName: "a.bin", fileSize: 5, bytesTransferred: 5,
                                    direction: data.direction, status: "completed" }, extra)
            const button = findChild(card, "openButton")
            compare(button.visible, data.shown)
            if (data.shown) {
                mouseClick(button)
                compare(opened, 1)
            }
        }

        // The card follows its record's own changes with nobody else telling it.
        function test_followsTheRecord() {
            const card = makeCard({ fileName: "a.bin", fileSize: 1000, status: "pending" })
            const record = card.record
            compare(card.status, TransferStatus.Pending)

            list.setStatus(record, "inProgress")
            compare(card.status, TransferStatus.InProgress)
            verify(findChild(card, "speed").visible)

            list.setBytes(record, 500)
            compare(findChild(card, "amounts").text, "500 B / 1000 B")
            compare(findChild(card, "progressFill").width, findChild(card, "progressTrack").width / 2)

            list.setBytes(record, 1000)
            list.setStatus(record, "completed")
            compare(findChild(card, "percent").text, "100%")
            compare(String(card.statusColor), "#00c48c")
        }

        // In a list, the speed and the time left are the row's: they move on with time alone,
        // while nothing about the record changes.
        function test_labelsMoveOnWithTimeFromTheRow() {
            const record = list.add({ fileName: "a.bin", fileSize: 100000, status: "inProgress" })
            const view = createTemporaryObject(listViewComponent, root)
            view.model.source = list
            tryVerify(() => view.itemAtIndex(0) !== null)
            const card = view.itemAtIndex(0)
            compare(findChild(card, "speed").text, "\u2014")
            compare(findChild(card, "eta").text, "ETA: \u2014")
            list.setBytes(record, 500)
            tryVerify(() => findChild(card, "speed").text.endsWith("B/s"), 3000)
            tryVerify(() => findChild(card, "eta").text !== "ETA: \u2014", 3000)
        }

        function test_aReaderHearsTheEndAtOnceAndTheProgressLater_data() {
            return [
                { tag: "done", status: "completed", bytes: 1000,
                  heard: "a.bin, To Alder • 1000 B, Done, 100%" },
                { tag: "failed", status: "failed", bytes: 500, message: "Connection lost.",
                  heard: "a.bin, To Alder • 1000 B, Failed, Connection lost." },
                { tag: "cancelled", status: "cancelled", bytes: 500,
                  heard: "a.bin, To Alder • 1000 B, Cancelled" }
            ]
        }

        // Progress reaches the reader at most every few seconds, but how the transfer ended is
        // heard as soon as it ends, and so is its error.
        function test_aReaderHearsTheEndAtOnceAndTheProgressLater(data) {
            const card = makeCard({ fileName: "a.bin", fileSize: 1000, direction: "sending",
                                    peerName: "Alder", status: "inProgress" },
                                  { speedLabel: "1.0 KB/s", etaLabel: "1 s" })
            const record = card.record
            const started = "a.bin, To Alder • 1000 B, Sending, 0%, 1.0 KB/s, 1 s left"
            compare(card.Accessible.name, started)

            list.setBytes(record, 500)
            wait(0)
            compare(card.Accessible.name, started)

            list.setBytes(record, data.bytes)
            list.setStatus(record, data.status)
            wait(0)
            // An error told after the status is heard at once too.
            if (data.message) {
                list.setError(record, data.message)
                wait(0)
            }
            compare(card.Accessible.name, data.heard)
        }

        function test_progressTrackIsOfTheTheme_data() {
            return [
                { tag: "dark", mode: SettingsService.Dark, track: "#2a2d45", card: "#161826" },
                { tag: "light", mode: SettingsService.Light, track: "#dddff0", card: "#ffffff" }
            ]
        }

        // The track under the bar is a shade of the card it lies on, in either theme: never
        // the dark theme's outline on the light theme's white card.
        function test_progressTrackIsOfTheTheme(data) {
            SettingsService.setThemeMode(data.mode)
            const card = makeCard({ fileName: "a.bin", fileSize: 100, status: "inProgress",
                                    bytesTransferred: 40 })
            tryCompare(card, "color", Qt.color(data.card), 1000)
            compare(String(findChild(card, "progressTrack").color), data.track)
        }
    }
}
