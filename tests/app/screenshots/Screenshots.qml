// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtTest
import Pebblecast
import PebblecastTest
import "../fixtures"
import ".."

// Pictures of the splash, of each onboarding page, of the home screen's tabs, overlay and
// scanning banner, the request dialog, the receive screen's phases, the send screen's states
// and its warning before sending to a device that is not the one its name says, the settings
// (with the remembered devices) and the history screens, in both themes, for a person to look
// at.
Item {
    id: root
    width: 480
    height: 860

    Component { id: fakeStartup; StartupFixture {} }
    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: splashComponent; SplashScreen {} }
    Component { id: onboardingComponent; OnboardingScreen {} }
    Component { id: homeComponent; HomeScreen {} }
    Component { id: receiveComponent; ReceiveScreen {} }
    Component { id: discoveryComponent; DiscoveryFixture {} }
    Component { id: listComponent; TransferListFixture {} }
    Component { id: bottomComponent; Item {} }
    Component { id: settingsComponent; SettingsScreen {} }
    Component { id: historyComponent; HistoryScreen {} }
    Component { id: sendComponent; SendScreen {} }
    Component { id: fileListComponent; FileSourceList {} }
    Component { id: receiverComponent; ScriptedReceiver {} }
    Component { id: acceptDialogComponent; AcceptDialog {} }
    Component {
        id: tileMarksComponent
        Rectangle {
            width: root.width
            height: tileColumn.implicitHeight + 32
            color: AppTheme.background

            Column {
                id: tileColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10

                Repeater {
                    model: [
                        { name: "Amber Otter", mark: "Verified", warns: false },
                        { name: "Quiet Falcon", mark: "New device · code 123 456", warns: false },
                        { name: "Hidden Heron", mark: "Not encrypted", warns: false },
                        { name: "Amber Otter", mark: "This is not the Amber Otter you know",
                          warns: true }
                    ]
                    delegate: DeviceTile {
                        required property var modelData
                        width: tileColumn.width
                        name: modelData.name
                        ip: "192.168.1.23"
                        platform: "linux"
                        trustMark: modelData.mark
                        trustWarns: modelData.warns
                    }
                }
            }
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        // A request from sender for the files of records, accepted, its records reported.
        function acceptedRequest(list, sender, records) {
            const request = list.request(sender, records.map(r => ({ name: r.fileName,
                                                                    size: r.fileSize })))
            request.accept()
            list.reportBatch(request, records)
            return request
        }

        function shoot(item, name) {
            const path = AppFixture.screenshotPath(name)
            grabImage(item).save(path)
            console.log("Screenshot:", path)
        }

        function test_splash() {
            const startup = createTemporaryObject(fakeStartup, root)
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(splashComponent, { startup: startup })
            wait(1600)
            shoot(root, "splash-1.6s")
        }

        function test_onboarding_data() {
            return [
                { tag: "dark", mode: SettingsService.Dark },
                { tag: "light", mode: SettingsService.Light }
            ]
        }

        function test_onboarding(data) {
            SettingsService.setThemeMode(data.mode)
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(onboardingComponent)
            const screen = stack.currentItem
            for (let page = 0; page < 3; ++page) {
                screen.currentPage = page
                wait(700)
                shoot(root, "onboarding-" + data.tag + "-" + page)
            }
        }

        function themes() {
            return [
                { tag: "dark", mode: SettingsService.Dark },
                { tag: "light", mode: SettingsService.Light }
            ]
        }

        property var homeStack: null

        // The home screen in a stack of its own (in place of the last one), on the tab given,
        // after its first frame.
        function home(tab, discovery, list) {
            if (homeStack)
                homeStack.destroy()
            const stack = createTemporaryObject(stackComponent, root)
            homeStack = stack
            stack.push(homeComponent, { discovery: discovery, transferService: list })
            const screen = stack.currentItem
            tryVerify(() => screen._started, 3000)
            screen._switchTab(tab)
            wait(700)
            return screen
        }

        function test_home_data() { return themes() }

        function test_home(data) {
            SettingsService.setThemeMode(data.mode)
            const discovery = createTemporaryObject(discoveryComponent, root)
            const list = createTemporaryObject(listComponent, root)
            home(0, discovery, list)
            shoot(root, "home-receive-empty-" + data.tag)
            home(1, discovery, list)
            shoot(root, "home-send-no-peers-" + data.tag)

            discovery.addPeer({ name: "Amber Otter", ip: "192.168.1.23", platform: "windows" })
            discovery.addPeer({ name: "Quiet Falcon", ip: "192.168.1.42", platform: "linux" })
            discovery.addPeer({ name: "Hidden Heron", ip: "192.168.1.77", platform: "macos",
                                recv: false })
            // The earlier home screen would take the shared files.
            homeStack.destroy()
            homeStack = null
            wait(50)
            AppFixture.share(3)
            const send = home(1, discovery, list)
            shoot(root, "home-send-two-peers-" + data.tag)
            // The keyboard's focus ring on the first device tile.
            homeStack.currentItem.forceActiveFocus()
            const tile = findChild(findChild(send, "peerList"), "peerTile")
            while (!tile.activeFocus)
                keyClick(Qt.Key_Tab)
            wait(300)
            shoot(root, "home-send-focus-ring-" + data.tag)

            list.add({ fileName: "holiday-photos.zip", fileSize: 734003200, status: "inProgress",
                       bytesTransferred: 412090368, peerName: "Amber Otter" })
            list.add({ fileName: "Quarterly Report.pdf", fileSize: 5242880, status: "inProgress",
                       bytesTransferred: 1048576, peerName: "Amber Otter" })
            home(0, discovery, list)
            wait(700)
            shoot(root, "home-receive-two-running-" + data.tag)
        }

        // Three files in both themes, and a batch larger than the free space (with the focus
        // ring on Accept, where the keyboard starts, after Tab went round the two buttons).
        function test_acceptDialog_data() {
            const three = [
                { name: "holiday-photos.zip", size: 734003200 },
                { name: "Quarterly Report.pdf", size: 5242880 },
                { name: "notes.txt", size: 1234 }
            ]
            const rows = themes().map(theme => Object.assign({}, theme, {
                files: three, shot: "accept-dialog-three-files-" + theme.tag }))
            const dark = themes().find(theme => theme.tag === "dark")
            rows.push(Object.assign({}, dark, { tag: "no space", shot: "accept-dialog-no-space-dark",
                files: [{ name: "disk-image.iso", size: Math.pow(2, 41) }], tabs: 2 }))
            const many = []
            for (let i = 0; i < 10000; ++i)
                many.push({ name: "photo-" + String(i).padStart(5, "0") + ".jpg", size: 2400000 })
            for (const theme of themes())
                rows.push(Object.assign({}, theme, { tag: "10,000 files " + theme.tag, files: many,
                    shot: "accept-dialog-10000-files-" + theme.tag }))
            return rows
        }

        function test_acceptDialog(data) {
            SettingsService.setThemeMode(data.mode)
            const discovery = createTemporaryObject(discoveryComponent, root)
            const list = createTemporaryObject(listComponent, root)
            const screen = home(0, discovery, list)
            const request = list.request("Amber Otter", data.files)
            wait(800)
            for (let i = 0; i < (data.tabs || 0); ++i)
                keyClick(Qt.Key_Tab)
            wait(200)
            shoot(root, data.shot)
            request.reject()
            const overlay = screen.Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                const button = findChild(overlay.children[i], "declineButton")
                if (button)
                    mouseClick(button)
            }
        }

        // The row that says who the sender is: a new device with its code, and an impostor.
        function test_acceptDialogTrust_data() {
            const rows = []
            for (const theme of themes()) {
                rows.push(Object.assign({}, theme, { tag: "new " + theme.tag,
                    shot: "accept-dialog-new-device-" + theme.tag,
                    note: "New device · code 123 456", warning: false }))
                rows.push(Object.assign({}, theme, { tag: "impostor " + theme.tag,
                    shot: "accept-dialog-impostor-" + theme.tag,
                    note: "This is not the Amber Otter you know", warning: true }))
                rows.push(Object.assign({}, theme, { tag: "verified " + theme.tag,
                    shot: "accept-dialog-verified-" + theme.tag,
                    note: "Verified device", warning: false, automatic: true }))
            }
            return rows
        }

        function test_acceptDialogTrust(data) {
            SettingsService.setThemeMode(data.mode)
            const list = createTemporaryObject(listComponent, root)
            const dialog = createTemporaryObject(acceptDialogComponent, root, {
                request: list.request("Amber Otter", [{ name: "notes.txt", size: 1234 }]),
                trustNote: data.note,
                trustWarning: data.warning,
                mayAcceptAutomatically: data.automatic === true
            })
            dialog.open()
            wait(500)
            shoot(root, data.shot)
            dialog._answer(false)
        }

        // The device tiles' marks: verified, new with its code, not encrypted and an impostor.
        function test_deviceTileMarks_data() { return themes() }

        function test_deviceTileMarks(data) {
            SettingsService.setThemeMode(data.mode)
            const tiles = createTemporaryObject(tileMarksComponent, root)
            wait(700)
            shoot(tiles, "device-tile-marks-" + data.tag)
        }

        function test_receiveScreen_data() { return themes() }

        // The same batch of three while it runs, once it has all arrived, and with one file
        // failed.
        function test_receiveScreen(data) {
            SettingsService.setThemeMode(data.mode)
            const phases = ["receiving", "complete", "interrupted"]
            for (const phase of phases) {
                const list = createTemporaryObject(listComponent, root)
                const sizes = [734003200, 5242880, 1234]
                const names = ["holiday-photos.zip", "Quarterly Report.pdf", "notes.txt"]
                const records = []
                for (let i = 0; i < 3; ++i) {
                    const record = list.add({ fileName: names[i], fileSize: sizes[i],
                                              peerName: "Amber Otter",
                                              status: i === 2 && phase === "receiving" ? "pending" : "inProgress",
                                              bytesTransferred: i === 0 ? sizes[i] / 2 : 0,
                                              savePath: "/home/me/Documents/WrenRelay/received/" + names[i] })
                    records.push(record)
                    if (phase === "interrupted" && i === 0) {
                        list.setError(record, "Connection lost while receiving.")
                        list.setStatus(record, "failed")
                    } else if (i === 1 || phase !== "receiving") {
                        list.setBytes(record, sizes[i])
                        list.setStatus(record, "completed")
                    }
                }
                const stack = createTemporaryObject(stackComponent, root)
                stack.push(receiveComponent, {
                    request: acceptedRequest(list, "Amber Otter", records)
                })
                wait(900)
                shoot(root, "receive-" + phase + "-" + data.tag)
            }
        }

        function test_receiveManyFiles_data() { return themes() }

        // A batch of 10,000 files on its way: the batch line counts them in groups of three,
        // with the batch's speed and time left while a file's bytes come in.
        function test_receiveManyFiles(data) {
            SettingsService.setThemeMode(data.mode)
            const list = createTemporaryObject(listComponent, root)
            const size = 2400000
            const records = []
            for (let i = 0; i < 10000; ++i) {
                const arrived = i < 2345
                records.push(list.add({ fileName: "IMG_" + (20000 + i) + ".jpg", fileSize: size,
                                        peerName: "Amber Otter",
                                        status: arrived ? "completed" : i === 2345 ? "inProgress"
                                                                                  : "pending",
                                        bytesTransferred: arrived ? size : 0 }))
            }
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(receiveComponent,
                       { request: acceptedRequest(list, "Amber Otter", records) })
            // The cards of the last files that arrived and of the one on its way.
            findChild(stack.currentItem, "cards").positionViewAtIndex(2343, ListView.Beginning)
            const running = records[2345]
            for (let step = 1; step <= 8; ++step) {
                wait(120)
                list.setBytes(running, step * size / 10)
            }
            wait(400)
            shoot(root, "receive-many-files-" + data.tag)
        }

        // A screen pushed above an empty one, once its transition has ended.
        function pushed(component, properties) {
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(bottomComponent)
            stack.push(component, properties)
            tryCompare(stack, "busy", false, 2000)
            return stack.currentItem
        }

        function test_homeDrop_data() { return themes() }

        // The overlay while files are dragged over the window, and the banner while a dropped
        // folder is indexed.
        function test_homeDrop(data) {
            SettingsService.setThemeMode(data.mode)
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Amber Otter", ip: "192.168.1.23", platform: "windows" })
            const list = createTemporaryObject(listComponent, root)
            const screen = home(1, discovery, list)
            screen.dragging = true
            wait(600)
            shoot(root, "home-drag-overlay-" + data.tag)
            screen._onGlobalDrop([Qt.resolvedUrl("file:///usr/share")])
            tryVerify(() => screen.scanning, 2000)
            wait(250)
            shoot(root, "home-scanning-" + data.tag)
            tryVerify(() => !screen.scanning, 60000)
        }

        function test_settings_data() { return themes() }

        function test_settings(data) {
            AppFixture.resetSettings()
            AppFixture.setFunName("Desk Lamp")
            SettingsService.setThemeMode(data.mode)
            const screen = pushed(settingsComponent, { ip: "192.168.1.23", name: "Desk Lamp" })
            wait(300)
            shoot(root, "settings-default-folder-" + data.tag)
            SettingsService.setSavePath("/home/ann/Downloads/Pebblecast")
            wait(300)
            shoot(root, "settings-custom-folder-" + data.tag)
            mouseClick(findChild(screen, "editButton"))
            for (const character of " Den")
                keyClick(character)
            wait(500)
            shoot(root, "settings-editing-name-" + data.tag)
            keyClick(Qt.Key_Escape)
            SettingsService.setVisibleWhileOpen(true)
            const list = findChild(screen, "list")
            list.contentY = list.contentHeight - list.height
            wait(500)
            shoot(root, "settings-visible-while-open-" + data.tag)
            AppFixture.resetSettings()
        }

        // Two remembered devices, one whose files come in without asking.
        function test_rememberedDevices_data() { return themes() }

        function test_rememberedDevices(data) {
            AppFixture.resetSettings()
            SettingsService.setThemeMode(data.mode)
            AppFixture.rememberDevice("Studio Laptop", "d".repeat(64))
            AppFixture.rememberDevice("Amber Otter", "a".repeat(64))
            const screen = pushed(settingsComponent, { ip: "192.168.1.23", name: "Desk Lamp" })
            const list = findChild(screen, "list")
            const devices = findChild(screen, "rememberedDevices")
            devices.model.setAutoAccept(1, true)
            list.contentY = Math.min(list.contentHeight - list.height,
                                     devices.itemAt(0).mapToItem(list.contentItem, 0, 0).y - 60)
            wait(500)
            shoot(root, "settings-remembered-devices-" + data.tag)
            AppFixture.forgetDevices()
            AppFixture.resetSettings()
        }

        function test_history_data() { return themes() }

        // The history empty; with batches both ways, one of them open to its files and their
        // reasons, a file saved under another name, a send to a typed address named by the
        // device heard there; and the clear dialog.
        function test_history(data) {
            SettingsService.setThemeMode(data.mode)
            const empty = createTemporaryObject(listComponent, root)
            pushed(historyComponent, { transferService: empty })
            wait(300)
            shoot(root, "history-empty-" + data.tag)

            const list = createTemporaryObject(listComponent, root)
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Hidden Heron", ip: "10.241.0.99", platform: "linux" })
            const folder = "/home/me/Documents/WrenRelay/received/"
            const records = [
                { fileName: "backup.iso", fileSize: 4294967296, direction: "receiving",
                  peerName: "Amber Otter", status: "cancelled", batchId: "backup",
                  errorMessage: "Transfer cancelled by user.",
                  startTime: new Date(2025, 2, 12, 21, 17) },
                { fileName: "Quarterly Report.pdf", fileSize: 5242880, direction: "sending",
                  peerName: "10.241.0.99", peerIp: "10.241.0.99", status: "completed",
                  batchId: "report", startTime: new Date(2025, 2, 13, 16, 2) },
                { fileName: "IMG_2041.jpg", fileSize: 3355443, direction: "receiving",
                  peerName: "Quiet Falcon", status: "completed", batchId: "photos",
                  savePath: folder + "IMG_2041.jpg", startTime: new Date(2025, 2, 14, 9, 5) },
                { fileName: "IMG_2042.jpg", fileSize: 3460300, direction: "receiving",
                  peerName: "Quiet Falcon", status: "failed", batchId: "photos",
                  errorMessage: "Not enough space on the disk to save this file.",
                  savePath: folder + "IMG_2042.jpg", startTime: new Date(2025, 2, 14, 9, 5) },
                { fileName: "pic1.jpg", fileSize: 2202009, direction: "receiving",
                  peerName: "Quiet Falcon", status: "completed", batchId: "photos",
                  savePath: folder + "pic1(1).jpg", startTime: new Date(2025, 2, 14, 9, 5) },
                { fileName: "notes.txt", fileSize: 2048, direction: "sending",
                  peerName: "Amber Otter", status: "failed", batchId: "notes",
                  errorMessage: "Connection lost.", startTime: new Date(2025, 2, 14, 11, 48) }
            ]
            for (const fields of records)
                list.add(fields)
            const screen = pushed(historyComponent, { transferService: list,
                                                      discovery: discovery })
            wait(300)
            shoot(root, "history-rows-" + data.tag)
            const rows = findChild(screen, "entries")
            mouseClick(findChild(rows.itemAtIndex(1), "batchHeader"))
            wait(300)
            shoot(root, "history-batch-open-" + data.tag)
            findChild(rows.itemAtIndex(0), "batchHeader").forceActiveFocus(Qt.TabFocusReason)
            wait(200)
            shoot(root, "history-keyboard-" + data.tag)
            mouseClick(findChild(screen, "clearAllButton"))
            wait(500)
            shoot(root, "history-clear-dialog-" + data.tag)
            keyClick(Qt.Key_Escape)
            wait(300)
        }

        // Send to a device that takes a remembered device's name without its certificate: the
        // screen asks first.
        function test_sendWarning_data() { return themes() }

        function test_sendWarning(data) {
            SettingsService.setThemeMode(data.mode)
            AppFixture.rememberDevice("Studio Laptop", "d".repeat(64))
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Studio Laptop", ip: "127.0.0.1", platform: "linux",
                                tls: "e".repeat(64) })
            const handed = createTemporaryObject(fileListComponent, root)
            handed.takePending(AppFixture.holderWith(2))
            const screen = pushed(sendComponent, { target: discovery.peers[0],
                                                   handedOver: [handed] })
            wait(300)
            shoot(root, "send-impostor-mark-" + data.tag)
            mouseClick(findChild(screen, "sendButton"))
            wait(500)
            shoot(root, "send-impostor-warning-" + data.tag)
            keyClick(Qt.Key_Escape)
            AppFixture.forgetDevices()
        }

        function test_send_data() { return themes() }

        // The send screen empty and dragged over, with five files and two selected (also with
        // the keys on the list), and at the end of a batch whose files failed (nothing listens
        // at the peer's address).
        function test_send(data) {
            SettingsService.setThemeMode(data.mode)
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Quiet Otter", ip: "127.0.0.1", platform: "linux" })
            const empty = pushed(sendComponent, { target: discovery.peers[0], handedOver: [] })
            wait(300)
            shoot(root, "send-empty-" + data.tag)
            empty.dragging = true
            wait(400)
            shoot(root, "send-dragging-" + data.tag)

            const handed = createTemporaryObject(fileListComponent, root)
            handed.takePending(AppFixture.holderWith(5))
            const screen = pushed(sendComponent, { target: discovery.peers[0],
                                                   handedOver: [handed] })
            const rows = findChild(screen, "fileRows")
            mouseClick(rows.itemAtIndex(1))
            mouseClick(rows.itemAtIndex(3), 10, 10, Qt.LeftButton, Qt.ControlModifier)
            wait(400)
            shoot(root, "send-five-two-selected-" + data.tag)
            // The keys on the list, one stop: the ring on the row they are on.
            screen.forceActiveFocus()
            while (!rows.activeFocus)
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            wait(300)
            shoot(root, "send-keys-on-list-" + data.tag)

            mouseClick(findChild(screen, "sendButton"))
            tryVerify(() => screen._allDone, 10000)
            wait(400)
            shoot(root, "send-done-failed-" + data.tag)
        }

        function test_sendWaiting_data() { return themes() }

        // The send screen while the receiver's person decides, with the seconds left.
        function test_sendWaiting(data) {
            SettingsService.setThemeMode(data.mode)
            const receiver = createTemporaryObject(receiverComponent, root)
            receiver.holdAnswer()
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Quiet Otter", ip: "127.0.0.1", port: receiver.port,
                                platform: "linux" })
            const handed = createTemporaryObject(fileListComponent, root)
            handed.takePending(AppFixture.holderWithFiles([
                { name: "holiday-photos.zip", size: 73400320 },
                { name: "Quarterly Report.pdf", size: 5242880 }]))
            const screen = pushed(sendComponent, { target: discovery.peers[0],
                                                   handedOver: [handed] })
            mouseClick(findChild(screen, "sendButton"))
            tryVerify(() => screen.flow.awaitingDecision, 10000)
            wait(1500)
            shoot(root, "send-waiting-for-accept-" + data.tag)
            screen.flow.cancel()
            tryVerify(() => !screen.flow.sending, 10000)
        }

        // The settings screen a moment into a change of theme, every colour on its way, and a
        // tooltip in each theme.
        function test_themeChange() {
            AppFixture.resetSettings()
            wait(300)
            const screen = pushed(settingsComponent, { ip: "192.168.1.23", name: "Desk Lamp" })
            wait(300)
            SettingsService.setThemeMode(SettingsService.Light)
            wait(90)
            shoot(root, "settings-theme-change-mid-fade")
            for (const theme of themes()) {
                SettingsService.setThemeMode(theme.mode)
                wait(400)
                const history = findChild(screen, "historyButton")
                mouseMove(history, history.width / 2, history.height / 2)
                wait(900)
                shoot(root, "settings-tooltip-" + theme.tag)
                mouseMove(root, 240, 600)
                wait(300)
            }
        }

        function test_sendToReceiver_data() { return themes() }

        // A real send to a receiver on loopback: under way (two files confirmed, the third
        // half), and at its end with the last file failed after three arrived.
        function test_sendToReceiver(data) {
            SettingsService.setThemeMode(data.mode)
            const receiver = createTemporaryObject(receiverComponent, root)
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Quiet Otter", ip: "127.0.0.1", port: receiver.port,
                                platform: "linux" })
            const files = [
                { name: "holiday-photos.zip", size: 73400320 },
                { name: "Quarterly Report.pdf", size: 5242880 },
                { name: "concert.mp4", size: 52428800 },
                { name: "notes.txt", size: 1234 }
            ]
            const shots = [{ completed: 2, next: ScriptedReceiver.Stall, shot: "send-sending-" },
                           { completed: 3, next: ScriptedReceiver.Fail,
                             shot: "send-done-one-failed-" }]
            for (const step of shots) {
                receiver.play(step.completed, step.next)
                const handed = createTemporaryObject(fileListComponent, root)
                handed.takePending(AppFixture.holderWithFiles(files))
                const screen = pushed(sendComponent, { target: discovery.peers[0],
                                                       handedOver: [handed] })
                mouseClick(findChild(screen, "sendButton"))
                if (step.next === ScriptedReceiver.Fail)
                    tryVerify(() => screen._allDone, 10000)
                else
                    tryVerify(() => FileTransferService.transfers.some(
                                  record => record.fileName === "concert.mp4"
                                  && record.status === TransferStatus.InProgress
                                  && record.bytesTransferred > 0), 10000)
                wait(700)
                shoot(root, step.shot + data.tag)
                screen.flow.cancel()
                tryVerify(() => !screen.flow.sending, 10000)
            }
        }

        function test_filePicker_data() { return themes() }

        // The send screen's picker over a folder with two files selected, at the window's
        // size and at the smallest, and the folder picker with a folder highlighted.
        function test_filePicker(data) {
            SettingsService.setThemeMode(data.mode)
            const folder = AppFixture.folderWith([
                "Holiday photos/", "Receipts/", "a rather long name of a photo taken in the summer.jpg",
                "concert.mp4", "notes.txt", "Quarterly Report.pdf"], 5242880)
            LocalPaths.remember([LocalPaths.toUrl(folder + "/notes.txt")])
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Amber Otter", ip: "192.168.1.23", platform: "windows" })
            const sizes = [[480, 860, "files"], [380, 680, "files-small"], [480, 860, "folder"]]
            for (const [width, height, kind] of sizes) {
                root.width = width
                root.height = height
                const screen = pushed(sendComponent, { target: discovery.peers[0] })
                mouseClick(findChild(screen, kind === "folder" ? "addFolder" : "zoneTap"))
                let picker = null
                const overlay = root.Overlay.overlay
                tryVerify(() => {
                    for (let i = 0; i < overlay.children.length; ++i) {
                        if (overlay.children[i].visible && findChild(overlay.children[i], "pickerList"))
                            picker = overlay.children[i]
                    }
                    return picker !== null
                }, 2000)
                const list = findChild(picker, "pickerList")
                wait(400)
                for (const index of kind === "folder" ? [1] : [3, 5]) {
                    const row = list.itemAtIndex(index)
                    mouseClick(row, 5, 5, Qt.LeftButton, Qt.ControlModifier)
                }
                wait(300)
                shoot(root, "file-picker-" + kind + "-" + data.tag)
                mouseClick(findChild(picker, "pickerCancel"))
                tryVerify(() => !picker.visible, 2000)
            }
            root.width = 480
            root.height = 860
        }
    }
}
