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

    Component { id: discoveryComponent; DiscoveryFixture {} }
    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: bottomComponent; Item {} }
    Component { id: sendComponent; SendScreen {} }
    Component { id: listComponent; FileSourceList {} }
    Component { id: receiverComponent; ScriptedReceiver {} }

    SignalSpy { id: notices; target: Notices; signalName: "shown" }

    TestCase {
        name: "SendScreen"
        when: windowShown

        property var stack
        property var screen

        function cleanup() {
            AppFixture.forgetDevices()
        }

        // A send screen above another screen, for a peer on this host's transfer port (where
        // nothing listens), or the peer given, with count files handed over, or those of the
        // holder given.
        function open(count, peer, holder) {
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer(peer || { name: "Quiet Otter", ip: "127.0.0.1", platform: "windows" })
            const handed = createTemporaryObject(listComponent, root)
            handed.takePending(holder || AppFixture.holderWith(count))
            stack = createTemporaryObject(stackComponent, root)
            stack.push(bottomComponent)
            stack.push(sendComponent, { target: discovery.peers[0], handedOver: [handed] })
            screen = stack.currentItem
            tryCompare(stack, "busy", false, 2000)
            notices.clear()
            return screen
        }

        function row(index) {
            const rows = findChild(screen, "fileRows")
            return rows.itemAtIndex(index)
        }

        function text(name) { return findChild(screen, name).text }

        // The header's mark says who the peer is, from the transfer service's remembered devices.
        function test_targetTrustMark_data() {
            return [
                { tag: "plain", tls: "", mark: "Not encrypted" },
                { tag: "new", tls: "d".repeat(64), mark: "New device · code " }
            ]
        }

        function test_targetTrustMark(data) {
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Quiet Otter", ip: "127.0.0.1", platform: "windows",
                                tls: data.tls })
            stack = createTemporaryObject(stackComponent, root)
            stack.push(sendComponent, { target: discovery.peers[0] })
            screen = stack.currentItem
            const mark = findChild(screen, "targetTrust")
            verify(mark.visible)
            verify(mark.text.startsWith(data.mark), mark.text)
            compare(mark.textFormat, Text.PlainText)
        }

        // The dialog open over the screen whose part is named, or null.
        function dialogWith(part) {
            const overlay = screen.Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                const item = overlay.children[i]
                if (item.visible && findChild(item, part))
                    return item
            }
            return null
        }

        // A peer under a remembered device's name that does not prove to be it (another
        // certificate, or none) gets no connection until the user says yes to the warning. By
        // keyboard: Send asks first with the keyboard on "Don't Send"; Return there, or Escape,
        // sends nothing and gives the keyboard back to Send, each time it asks. Only "Send
        // Anyway" sends, and the cancel button takes the keyboard.
        function test_asksBeforeSendingToAnImpostor_data() {
            return [
                { tag: "another certificate", tls: "e".repeat(64) },
                { tag: "no encryption", tls: "" }
            ]
        }

        function test_asksBeforeSendingToAnImpostor(data) {
            AppFixture.rememberDevice("Quiet Otter", "d".repeat(64))
            const receiver = createTemporaryObject(receiverComponent, root)
            receiver.holdAnswer()
            open(0, { name: "Quiet Otter", ip: "127.0.0.1", port: receiver.port,
                      platform: "linux", tls: data.tls },
                 AppFixture.holderWithFiles([{ name: "a.bin", size: 1000 }]))
            const send = findChild(screen, "sendButton")
            tryVerify(() => send.activeFocus, 1000)
            compare(text("targetTrust"), "This is not the Quiet Otter you know")

            for (const answer of [Qt.Key_Return, Qt.Key_Escape, Qt.Key_Return]) {
                keyClick(Qt.Key_Return)
                const dialog = dialogWith("warningTitle")
                verify(dialog)
                compare(findChild(dialog, "warningTitle").text,
                        "This is not the Quiet Otter you know")
                tryVerify(() => findChild(dialog, "dontSendButton").activeFocus, 1000)
                keyClick(answer)
                tryVerify(() => dialogWith("warningTitle") === null, 2000)
                verify(!screen.flow.sending)
                verify(send.visible)
                tryVerify(() => send.activeFocus, 1000)
            }

            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(dialogWith("warningTitle"), "dontSendButton").activeFocus,
                      1000)
            keyClick(Qt.Key_Tab)
            verify(findChild(dialogWith("warningTitle"), "sendAnywayButton").activeFocus)
            keyClick(Qt.Key_Return)
            verify(screen.flow.sending)
            tryCompare(receiver, "connections", 1, 5000)
            tryVerify(() => findChild(screen, "cancelButton").activeFocus, 2000)
            screen.flow.cancel()
            tryVerify(() => screen.flow.done, 10000)
            compare(receiver.connections, 1)
        }

        // The picker open over the screen, or null.
        function picker() {
            const overlay = screen.Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                const item = overlay.children[i]
                if (item.visible && item.opacity === 1 && findChild(item, "pickerList"))
                    return item
            }
            return null
        }

        function pickerRow(name) {
            const list = findChild(picker(), "pickerList")
            for (let i = 0; i < list.count; ++i) {
                if (list.itemAtIndex(i).name === name)
                    return list.itemAtIndex(i)
            }
            fail("no row " + name)
        }

        // Several files in one trip of the picker, from the folder of the last one; "Add
        // Folder" adds every file of a folder's tree, as a dropped folder does, and each of them
        // once.
        function test_pickingFilesAndAFolder() {
            const folder = AppFixture.folderWith(["a.txt", "b.txt", "album/x.jpg", "album/2024/y.jpg"])
            LocalPaths.remember([LocalPaths.toUrl(folder + "/a.txt")])
            open(0)
            mouseClick(findChild(screen, "zoneTap"))
            tryVerify(() => picker() !== null, 2000)
            mouseClick(pickerRow("a.txt"))
            mouseClick(pickerRow("b.txt"), 5, 5, Qt.LeftButton, Qt.ControlModifier)
            mouseClick(findChild(picker(), "pickerOpen"))
            tryCompare(screen.files, "count", 2, 2000)

            compare(findChild(screen, "addFolder").text, "Add Folder")
            for (let trip = 0; trip < 2; ++trip) {
                mouseClick(findChild(screen, "addFolder"))
                tryVerify(() => picker() !== null, 2000)
                compare(findChild(picker(), "pickerFolder").text, folder)
                mouseClick(pickerRow("album"))
                mouseClick(findChild(picker(), "pickerOpen"))
                tryCompare(screen.files, "count", 4, 2000)
                tryVerify(() => picker() === null, 2000)
            }
            tryVerify(() => row(3) !== null, 1000)
            const names = []
            for (let i = 0; i < screen.files.count; ++i)
                names.push(findChild(row(i), "fileName").text)
            compare(names.slice(0, 2), ["a.txt", "b.txt"])
            compare(names.slice(2).sort(), ["album/2024/y.jpg", "album/x.jpg"])
        }

        function test_sendButton_data() {
            return [
                { tag: "none", count: 0, label: "Select files first", enabled: false },
                { tag: "one", count: 1, label: "Send File", enabled: true },
                { tag: "three", count: 3, label: "Send 3 Files", enabled: true }
            ]
        }

        function test_sendButton(data) {
            open(data.count)
            const button = findChild(screen, "sendButton")
            compare(findChild(button, "pillLabel").text, data.label)
            compare(button.enabled, data.enabled)
            compare(findChild(screen, "fileList").visible, data.count > 0)
            compare(text("targetLine"), "Sending to: Quiet Otter  (127.0.0.1)")
            if (!data.enabled) {
                mouseClick(button)
                verify(!screen.flow.sending)
                compare(text("emptyTitle"), "Tap to select files")
                screen.dragging = true
                compare(text("emptyTitle"), "Drop files here")
                compare(text("emptyHint"), "Release to add")
            }
        }

        // Plain taps select one file at a time, Control-taps add and remove; the header counts.
        function test_targetLine_data() {
            return [
                { tag: "device", name: "Quiet Otter", ip: "127.0.0.1",
                  line: "Sending to: Quiet Otter  (127.0.0.1)" },
                { tag: "typed host name", name: "nas.local", ip: "127.0.0.1",
                  line: "Sending to: nas.local  (127.0.0.1)" },
                { tag: "typed address", name: "10.241.0.99", ip: "10.241.0.99",
                  line: "Sending to: 10.241.0.99" }
            ]
        }

        // A device named by the address that was typed for it shows the address once.
        function test_targetLine(data) {
            open(1, { name: data.name, ip: data.ip, platform: "linux" })
            compare(text("targetLine"), data.line)
        }

        function test_selectionByTaps() {
            open(5)
            compare(text("countText"), "5 files")
            const removeSelected = findChild(screen, "removeSelected")
            verify(!removeSelected.visible)
            const top = row(0).mapToItem(screen, 0, 0).y
            mouseClick(row(1))
            compare(screen.files.selectedCount, 1)
            // The selection's count and button show in the header without moving the rows.
            tryCompare(removeSelected, "opacity", 1, 1000)
            compare(row(0).mapToItem(screen, 0, 0).y, top)
            mouseClick(row(1))
            compare(screen.files.selectedCount, 0)
            mouseClick(row(1))
            mouseClick(row(3), 10, 10, Qt.LeftButton, Qt.ControlModifier)
            compare(text("selectionText"), "· 2 selected")
            tryCompare(removeSelected, "opacity", 1, 1000)
            mouseClick(row(0))
            compare(screen.files.selectedCount, 1)
            verify(row(0).selected)
            verify(!row(3).selected)
        }

        // Removing three selected files says so for 2 s; one removed with its own control
        // says nothing.
        function test_removing() {
            open(5)
            mouseClick(row(0))
            mouseClick(row(2), 10, 10, Qt.LeftButton, Qt.ControlModifier)
            mouseClick(row(4), 10, 10, Qt.LeftButton, Qt.ControlModifier)
            const removeSelected = findChild(screen, "removeSelected")
            tryCompare(removeSelected, "opacity", 1, 1000)
            mouseClick(removeSelected)
            compare(screen.files.count, 2)
            compare(notices.count, 1)
            compare(notices.signalArguments[0][0], "3 files removed")
            compare(notices.signalArguments[0][1], 2000)

            // The rows left move up at the next frame.
            waitForRendering(screen)
            mouseClick(row(1))
            const remove = findChild(row(1), "removeFile")
            tryCompare(remove, "opacity", 1, 1000)
            mouseClick(remove)
            compare(screen.files.count, 1)
            compare(text("countText"), "1 file")
            compare(notices.count, 1)
        }

        // Every file fails when nobody listens: the view ends on "Transfer Interrupted" with the
        // orange mark (never on a success) and Done in the same look, and the back button works
        // again.
        function test_everyFileFailed() {
            open(3)
            mouseClick(findChild(screen, "sendButton"))
            verify(screen.flow.sending)
            verify(!findChild(screen, "backButton").enabled)
            tryCompare(findChild(screen, "progressView"), "opacity", 1, 2000)
            tryVerify(() => screen.flow.done, 10000)
            compare(findChild(screen, "cards").count, 3)
            tryCompare(screen, "_allDone", true, 2000)
            compare(text("progressTitle"), "Transfer Interrupted")
            const mark = findChild(screen, "outcomeMark")
            verify(mark.visible)
            compare(mark.name, "cancel")
            verify(!findChild(screen, "progressSpinner").visible)
            const done = findChild(screen, "doneButton")
            verify(done.visible)
            compare(done.glyph, "cancel")
            compare(String(done.tint), "#ff9800")
            verify(findChild(screen, "backButton").enabled)
            mouseClick(findChild(screen, "doneButton"))
            tryCompare(stack, "depth", 1, 2000)
        }

        // A real send to a receiver on loopback that confirms two files and half of the third:
        // the batch line counts them, with the batch's speed and time left, above the cards.
        // A cancel then leaves the files that arrived; the half file counts no more.
        function test_batchLineWhileSending() {
            const receiver = createTemporaryObject(receiverComponent, root)
            receiver.play(2, ScriptedReceiver.Stall)
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Quiet Otter", ip: "127.0.0.1", port: receiver.port,
                                platform: "linux" })
            const handed = createTemporaryObject(listComponent, root)
            handed.takePending(AppFixture.holderWithFiles([
                { name: "a.bin", size: 1048576 }, { name: "b.txt", size: 1000 },
                { name: "c.bin", size: 2097152 }, { name: "d.txt", size: 10 }]))
            stack = createTemporaryObject(stackComponent, root)
            stack.push(bottomComponent)
            stack.push(sendComponent, { target: discovery.peers[0], handedOver: [handed] })
            screen = stack.currentItem
            tryCompare(stack, "busy", false, 2000)

            mouseClick(findChild(screen, "sendButton"))
            const count = findChild(screen, "fileCount")
            tryCompare(findChild(screen, "batchBytes"), "text", "2.00 MB / 3.00 MB", 10000)
            compare(count.text, "2 / 4 files")
            compare(text("percent"), "66%")
            verify(findChild(screen, "batchSpeed").visible)
            verify(text("batchRemaining").startsWith("ETA: "))

            screen.flow.cancel()
            tryVerify(() => screen.flow.done, 10000)
            tryCompare(findChild(screen, "batchBytes"), "text", "1.00 MB / 3.00 MB", 2000)
            compare(count.text, "2 / 4 files")
            compare(text("progressTitle"), "Cancelled by You")
            verify(!findChild(screen, "batchSpeed").visible)
        }

        // While the receiver's person decides, the screen says whom it waits for and how many
        // of the sender's 60 seconds are left; once accepted, it is sending. Twice over.
        function test_waitsForTheReceiverToAccept() {
            const receiver = createTemporaryObject(receiverComponent, root)
            for (let round = 0; round < 2; ++round) {
                receiver.holdAnswer()
                open(0, { name: "Quiet Otter", ip: "127.0.0.1", port: receiver.port,
                          platform: "linux" },
                     AppFixture.holderWithFiles([{ name: "a.bin", size: 10000000 }]))
                mouseClick(findChild(screen, "sendButton"))
                const title = findChild(screen, "progressTitle")
                tryCompare(title, "text", "Waiting for Quiet Otter to accept…", 5000)
                tryCompare(findChild(screen, "progressView"), "opacity", 1, 2000)
                verify(findChild(screen, "progressSpinner").visible)
                const countdown = findChild(screen, "decisionCountdown")
                verify(countdown.visible)
                const seconds = parseInt(countdown.text)
                compare(countdown.text, seconds + " s left")
                verify(seconds <= 60 && seconds >= 55, countdown.text)
                tryCompare(countdown, "text", (seconds - 1) + " s left", 2000)

                receiver.answer()
                tryCompare(title, "text", "Sending Files", 2000)
                verify(!countdown.visible)
                screen.flow.cancel()
                tryVerify(() => screen.flow.done, 5000)
            }
        }

        // The files of a batch cut short go again with one press, by the keys: the receiver
        // refuses the second file, then the last of the two retried, then takes the last one.
        // Each retry carries only what did not arrive; a batch that arrives whole offers none.
        function test_retryByKeyboard() {
            const receiver = createTemporaryObject(receiverComponent, root)
            receiver.play(1, ScriptedReceiver.Fail)
            open(0, { name: "Quiet Otter", ip: "127.0.0.1", port: receiver.port, platform: "linux" },
                 AppFixture.holderWithFiles([{ name: "a.bin", size: 1000 },
                                             { name: "b.bin", size: 2000 },
                                             { name: "c.bin", size: 3000 }]))
            keyClick(Qt.Key_Space)
            const retry = findChild(screen, "retryButton")
            const done = findChild(screen, "doneButton")
            for (const round of [{ label: "Retry 2 Files", files: ["b.bin", "c.bin"] },
                                 { label: "Retry File", files: ["c.bin"] }]) {
                tryVerify(() => screen.flow.done, 10000)
                compare(text("progressTitle"), "Transfer Interrupted")
                tryVerify(() => done.activeFocus, 2000)
                verify(retry.visible)
                compare(retry.text, round.label)
                keyClick(Qt.Key_Backtab)
                verify(retry.activeFocus)
                verify(retry.visualFocus)
                receiver.play(round.files.length === 2 ? 1 : 9, ScriptedReceiver.Fail)
                keyClick(Qt.Key_Return)
                verify(screen.flow.sending)
                tryVerify(() => findChild(screen, "cancelButton").activeFocus, 2000)
                tryVerify(() => screen.flow.done, 10000)
                compare(receiver.lastBatchNames(), round.files)
            }
            compare(text("progressTitle"), "Transfer Complete")
            verify(!retry.visible)
            tryVerify(() => done.activeFocus, 2000)
            compare(findChild(screen, "cards").count, 1)
            compare(notices.count, 0)
        }

        // The keyboard alone. The screen opens with the keyboard on Send (on the zone that picks
        // files when none came along), without a ring until a key is used. However many files
        // there are, a round of Tab meets a few stops, the list of rows being one: Up and Down
        // move in it with the ring on the row the keys are on, Space selects that row,
        // Control+Space adds the next, Delete removes the current one. A tooltip does not pop
        // up for the keys; Escape goes back.
        function test_keyboard() {
            open(40)
            const send = findChild(screen, "sendButton")
            tryVerify(() => send.activeFocus, 1000)
            verify(!send.visualFocus)
            const stops = []
            for (let i = 0; i < 10; ++i) {
                keyClick(Qt.Key_Tab)
                stops.push(stopName())
            }
            compare(stops, ["backButton", "addFolder", "addMore", "fileRows", "sendButton",
                            "backButton", "addFolder", "addMore", "fileRows", "sendButton"])
            verify(send.visualFocus)
            keyClick(Qt.Key_Backtab)
            const rows = findChild(screen, "fileRows")
            verify(rows.activeFocus)
            compare(rows.currentIndex, 0)
            verify(findChild(row(0), "focusRing").visible)
            for (let i = 0; i < 30; ++i)
                keyClick(Qt.Key_Down)
            compare(rows.currentIndex, 30)
            verify(row(30).y >= rows.contentY && row(30).y + row(30).height <= rows.contentY + rows.height)
            verify(findChild(row(30), "focusRing").visible)
            verify(!findChild(row(29), "focusRing").visible)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Space, Qt.ControlModifier)
            compare(screen.files.selectedCount, 2)
            verify(row(30).selected && row(31).selected)
            keyClick(Qt.Key_Delete)
            compare(screen.files.count, 39)
            compare(screen.files.selectedCount, 1)

            const removeSelected = findChild(screen, "removeSelected")
            tryCompare(removeSelected, "opacity", 1, 1000)
            keyClick(Qt.Key_Backtab)
            verify(removeSelected.visualFocus)
            wait(200)
            verify(!findChild(removeSelected, "toolTip").visible)
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1, 2000)
        }

        // The named control that has the keyboard, or holds what has it (a row of the list).
        function stopName() {
            let item = screen.Window.activeFocusItem
            while (item && item.objectName === "")
                item = item.parent
            return item ? item.objectName : ""
        }

        // With no files the keyboard starts on the zone that picks them, without a ring.
        function test_keyboardStartsOnTheEmptyZone() {
            open(0)
            const zone = findChild(screen, "zoneTap")
            tryVerify(() => zone.activeFocus, 1000)
            verify(!findChild(findChild(screen, "dropZone"), "focusRing").visible)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Backtab)
            verify(zone.activeFocus)
            verify(findChild(findChild(screen, "dropZone"), "focusRing").visible)
        }
    }
}
