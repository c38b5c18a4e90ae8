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
    Component { id: listComponent; TransferListFixture {} }
    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: homeComponent; HomeScreen {} }
    Component { id: settingsComponent; Item { property string ip; property string name } }

    SignalSpy { id: notices; target: Notices; signalName: "shown" }
    Component { id: metricsComponent; TextMetrics {} }

    TestCase {
        id: test
        name: "HomeScreen"
        when: windowShown

        property var discovery
        property var list
        property var stack
        property var screen

        function init() {
            root.width = 480
            root.height = 860
            discovery = createTemporaryObject(discoveryComponent, root)
            list = createTemporaryObject(listComponent, root)
            stack = createTemporaryObject(stackComponent, root)
            AppFixture.forgetDevices()
        }

        // The home screen at the bottom of a stack, after its first frame.
        function open(properties) {
            stack.push(homeComponent, Object.assign({ discovery: discovery, transferService: list },
                                                    properties || {}))
            screen = stack.currentItem
            tryVerify(() => screen._started, 2000)
            return screen
        }

        // Taps a tab and waits until its page is in place.
        function tapTab(index) {
            const bar = findChild(screen, "tabBar")
            mouseClick(bar, bar.width * (index === 0 ? 0.25 : 0.75), bar.height / 2)
            settle()
        }

        function settle() {
            const pager = findChild(screen, "pager")
            tryVerify(() => !pager.moving && pager.position === screen.currentTab, 1000)
        }

        function openDialogs() {
            const result = []
            const overlay = screen.Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                const item = overlay.children[i]
                const title = findChild(item, "dialogTitle")
                if (title && item.visible)
                    result.push(item)
            }
            return result
        }

        function test_header() {
            open()
            const title = findChild(screen, "title")
            compare(title.text, "Pebblecast")
            compare(title.font.pixelSize, 22)
            compare(title.font.weight, 800)
            const settings = findChild(screen, "settings")
            compare(settings.tip, "Settings")
            compare(settings.contentItem.text, "settings")
            verify(settings.contentItem.outlined)
        }

        // The title, both tab headings and the two header glyphs sit on one grid, so that the
        // heading stays in place while the user swipes between the tabs.
        function test_headerAndTabsShareOneGrid() {
            open()
            const place = item => item.mapToItem(screen, 0, 0)
            const rightEdge = item => item.mapToItem(screen, item.width, 0).x
            const title = place(findChild(screen, "title"))
            const gear = rightEdge(findChild(screen, "settings").contentItem)
            const incoming = place(findChild(screen, "incomingHeading"))
            tapTab(1)
            const nearby = place(findChild(screen, "nearbyHeading"))
            const refresh = rightEdge(findChild(screen, "refreshButton").contentItem)
            compare(incoming.x, title.x)
            compare(nearby.x, title.x)
            compare(nearby.y, incoming.y)
            compare(refresh, gear)
        }

        // Receiving mode is on exactly while the Receive tab is current.
        function test_receivingModeFollowsTheTab() {
            open()
            compare(screen.currentTab, 0)
            compare(discovery.receivingCalls, [true])

            tapTab(1)
            compare(screen.currentTab, 1)
            compare(discovery.receivingCalls, [true, false])
            settle()

            tapTab(1)
            compare(discovery.receivingCalls, [true, false])

            // A swipe back to the first page.
            const pager = findChild(screen, "pager")
            mouseDrag(pager, pager.width * 0.2, pager.height / 2, pager.width * 0.6, 0)
            tryCompare(screen, "currentTab", 0, 2000)
            settle()
            compare(discovery.receivingCalls, [true, false, true])

            tapTab(0)
            compare(discovery.receivingCalls, [true, false, true])

            stack.clear()
            tryCompare(discovery, "receivingCalls", [true, false, true, false], 1000)
        }

        function test_swipingTheEmptyPagerReachesTheSendTab() {
            open()
            const pager = findChild(screen, "pager")
            mouseDrag(pager, pager.width * 0.8, pager.height / 2, -pager.width * 0.6, 0)
            tryCompare(screen, "currentTab", 1, 2000)
            compare(discovery.receivingCalls, [true, false])
        }

        // Swipes a fifth of the pager's width to the left, with pauses of pause ms.
        function shortSwipe(pause) {
            const pager = findChild(screen, "pager")
            const x = pager.width * 0.6
            mousePress(pager, x, 300)
            for (let step = 1; step <= 4; ++step)
                mouseMove(pager, x - step * pager.width / 20, 300, pause, Qt.LeftButton)
            mouseRelease(pager, x - pager.width / 5, 300, Qt.LeftButton, Qt.NoModifier, 5)
        }

        // Besides a tap on the bar: a swipe, also one that starts on a device tile (the tile
        // is not opened), a short quick flick and a sideways turn of the wheel switch the
        // tabs; a short slow swipe goes back, and an up-down turn over the device list
        // scrolls the list and leaves the tab as it is.
        function test_swipesAndWheelSwitchTheTabs() {
            for (let i = 0; i < 12; ++i)
                discovery.addPeer({ name: "Peer " + i, ip: "10.0.0." + i, platform: "linux" })
            open()
            shortSwipe(150)
            settle()
            compare(screen.currentTab, 0)
            shortSwipe(5)
            compare(screen.currentTab, 1)
            settle()
            const list = findChild(screen, "peerList")
            const start = list.itemAtIndex(0).mapToItem(screen, 40, 20)
            mousePress(screen, start.x, start.y)
            for (let step = 1; step <= 6; ++step)
                mouseMove(screen, start.x + 50 * step, start.y, 10, Qt.LeftButton)
            mouseRelease(screen, start.x + 300, start.y)
            compare(screen.currentTab, 0)
            settle()
            compare(stack.depth, 1)

            const pager = findChild(screen, "pager")
            mouseWheel(pager, pager.width / 2, pager.height / 2, -120, 0)
            compare(screen.currentTab, 1)
            settle()
            mouseWheel(list, list.width / 2, list.height / 2, 0, -240)
            tryVerify(() => list.contentY > 0, 1000)
            compare(screen.currentTab, 1)
            wait(300)
            mouseWheel(pager, pager.width / 2, pager.height / 2, 120, 0)
            compare(screen.currentTab, 0)
            compare(discovery.receivingCalls, [true, false, true, false, true])
        }

        function test_onlyPeersThatReceiveAreListed() {
            discovery.addPeer({ name: "Birch", ip: "10.0.0.3", platform: "macos", recv: false })
            open()
            tapTab(1)
            const list = findChild(screen, "peerList")
            const empty = findChild(screen, "noPeers")
            compare(list.count, 0)
            verify(empty.visible)
            compare(findChild(empty, "emptyTitle").text, "Scanning for devices…")
            compare(findChild(empty, "emptyHint").text,
                    "Open Pebblecast on another device on the same Wi-Fi and choose Receive there.")

            discovery.addPeer({ name: "Alder", ip: "10.0.0.2", platform: "WINDOWS", recv: true })
            tryCompare(list, "count", 1, 1000)
            verify(!empty.visible)
            const tile = list.itemAtIndex(0)
            compare(findChild(tile, "peerName").text, "Alder")
            compare(findChild(tile, "peerIp").text, "10.0.0.2")
            compare(findChild(tile, "platformGlyph").text, "desktop_windows")
        }

        function test_deviceIcon_data() {
            return [
                { tag: "windows", platform: "windows", glyph: "desktop_windows" },
                { tag: "Windows", platform: "Windows", glyph: "desktop_windows" },
                { tag: "WINDOWS", platform: "WINDOWS", glyph: "desktop_windows" },
                { tag: "android", platform: "Android", glyph: "phone_android" },
                { tag: "ios", platform: "iOS", glyph: "phone_iphone" },
                { tag: "macos", platform: "macOS", glyph: "laptop_mac" },
                { tag: "linux", platform: "linux", glyph: "computer" },
                { tag: "unknown", platform: "beos", glyph: "devices" },
                { tag: "empty", platform: "", glyph: "devices" }
            ]
        }

        function test_deviceIcon(data) {
            compare(DeviceGlyphs.deviceIcon(data.platform), data.glyph)
        }

        function test_bannerText_data() {
            return [
                { tag: "nothing", shared: 0, dropped: 0, text: "" },
                { tag: "one shared", shared: 1, dropped: 0,
                  text: "1 shared file ready — tap a device to send" },
                { tag: "three shared one dropped", shared: 3, dropped: 1,
                  text: "3 shared files + 1 dropped file ready — tap a device to send" },
                { tag: "one shared two dropped", shared: 1, dropped: 2,
                  text: "1 shared file + 2 dropped files ready — tap a device to send" },
                { tag: "two dropped", shared: 0, dropped: 2,
                  text: "2 dropped files ready — tap a device to send" },
                { tag: "thousands", shared: 1200, dropped: 10000,
                  text: "1,200 shared files + 10,000 dropped files ready — tap a device to send" }
            ]
        }

        function test_bannerText(data) {
            open()
            screen.sharedFiles.takePending(AppFixture.holderWith(data.shared))
            screen.droppedFiles.takePending(AppFixture.holderWith(data.dropped))
            compare(screen._bannerText(), data.text)
            tapTab(1)
            compare(findChild(screen, "filesBanner").visible, data.text !== "")
            if (data.text !== "")
                compare(findChild(screen, "bannerText").text, data.text)
        }

        // Files handed over from outside open the Send tab with their count; a second hand-over
        // replaces the first; the close control lets both lists go.
        function test_sharedFilesOpenTheSendTab() {
            AppFixture.share(2)
            open()
            // On the Send tab from the first frame: receiving mode is off from the start.
            compare(screen.currentTab, 1)
            compare(discovery.receivingCalls, [false])
            compare(findChild(screen, "bannerText").text, "2 shared files ready — tap a device to send")

            tapTab(0)
            AppFixture.share(1)
            compare(screen.currentTab, 1)
            compare(findChild(screen, "bannerText").text, "1 shared file ready — tap a device to send")

            screen.droppedFiles.takePending(AppFixture.holderWith(2))
            settle()
            mouseClick(findChild(screen, "bannerClose"))
            compare(screen.sharedFiles.count, 0)
            compare(screen.droppedFiles.count, 0)
            verify(!findChild(screen, "filesBanner").visible)
        }

        function test_refreshHoldsTheButton() {
            open({ refreshHold: 200 })
            tapTab(1)
            const button = findChild(screen, "refreshButton")
            const scanning = findChild(screen, "scanningLabel")
            compare(button.tip, "Refresh device list")
            verify(!scanning.visible)
            mouseClick(button)
            compare(discovery.refreshCalls, 1)
            verify(!button.enabled)
            verify(scanning.visible)
            mouseClick(button)
            compare(discovery.refreshCalls, 1)
            tryVerify(() => button.enabled, 1000)
            verify(!scanning.visible)
        }

        function test_receiveTabListsRunningIncomingTransfers() {
            open()
            const cards = findChild(screen, "incomingList")
            const placeholder = findChild(screen, "receivePlaceholder")
            verify(placeholder.visible)
            compare(findChild(placeholder, "emptyTitle").text, "Waiting for files…")

            const running = list.add({ fileName: "a.bin", fileSize: 10, status: "inProgress" })
            list.add({ fileName: "b.bin", fileSize: 10, status: "pending" })
            list.add({ fileName: "c.bin", fileSize: 10, status: "inProgress", direction: "sending" })
            list.add({ fileName: "d.bin", fileSize: 10, status: "completed" })
            tryCompare(cards, "count", 2, 1000)
            // The list lays its new rows out at its next polish.
            tryVerify(() => !placeholder.visible, 1000)

            list.setStatus(running, "completed")
            list.notify()
            tryCompare(cards, "count", 1, 1000)
        }

        // A request shows a dialog over the Receive tab; Accept opens the receive screen at
        // once, with no entrance to wait for and before the engine has made the batch's records,
        // counting the request's files; the records join it once reported.
        function test_acceptOpensTheReceiveScreenAtOnce() {
            open()
            tapTab(1)
            const request = list.request("Alder", [{ name: "a.txt", size: 1024 },
                                                   { name: "b.txt", size: 1024 }])
            tryCompare(screen, "currentTab", 0, 1000)
            tryVerify(() => openDialogs().length === 1, 1000)
            const dialog = openDialogs()[0]
            compare(findChild(dialog, "dialogTitle").text, "Incoming Files (2)")
            // Where the files will go: the folder the service saves in.
            const saveTo = findChild(dialog, "saveFolderRow")
            compare(saveTo.label, "Save to")
            compare(saveTo.value, "…/WrenRelay/received")
            verify(list.prepareSaveFolder().endsWith("/Documents/WrenRelay/received"))
            mouseClick(findChild(dialog, "acceptButton"))
            compare(request.decision, 1)
            compare(stack.depth, 2)
            const receive = stack.currentItem
            compare(receive.opacity, 1)
            compare(receive.x, 0)
            verify(!screen.visible)
            compare(openDialogs().length, 0)
            compare(receive.senderName, "Alder")
            compare(findChild(receive, "fileCount").text, "0 / 2 files")
            const items = [list.add({ fileName: "a.txt", fileSize: 1024, status: "inProgress" }),
                           list.add({ fileName: "b.txt", fileSize: 1024, status: "pending" })]
            list.reportBatch(request, items)
            compare(receive.batch.count, 2)
            list.setBytes(items[0], 1024)
            list.setStatus(items[0], "completed")
            tryCompare(findChild(receive, "fileCount"), "text", "1 / 2 files", 1000)
        }

        // A batch larger than the save folder's free space says so in the dialog; Accept stays.
        function test_dialogTellsABatchThatDoesNotFit() {
            open()
            const request = list.request("Alder", [{ name: "disk.img", size: Math.pow(2, 60) }])
            tryVerify(() => openDialogs().length === 1, 1000)
            const row = findChild(openDialogs()[0], "spaceRow")
            verify(row.visible)
            verify(findChild(row, "value").text.startsWith("Needs "))
            verify(findChild(openDialogs()[0], "acceptButton").enabled)
            mouseClick(findChild(openDialogs()[0], "declineButton"))
            compare(request.decision, 2)
        }

        function test_declineNeverOpensTheReceiveScreen() {
            open()
            const request = list.request("Alder", [{ name: "a.txt", size: 1 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            mouseClick(findChild(openDialogs()[0], "declineButton"))
            compare(request.decision, 2)
            list.reportBatch(request, [list.add({ fileName: "a.txt", fileSize: 1 })])
            wait(100)
            compare(stack.depth, 1)
            compare(openDialogs().length, 0)
        }

        // A batch with folders says how many; one without keeps its plain count. The names
        // with folders are cut at their start, so each file's own name stays in view.
        function test_requestDialogCountsFolders() {
            open()
            const bare = list.request("Alder", [{ name: "a.txt", size: 1 }])
            const tree = list.request("Birch", [
                { name: "album/2024/a-very-long-name-of-a-photo-taken-in-the-summer.jpg", size: 1 },
                { name: "album/b.jpg", size: 1 }, { name: "album/2024/c.jpg", size: 2 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            compare(findChild(openDialogs()[0], "totalRow").value, "1 file  ·  1 B")
            mouseClick(findChild(openDialogs()[0], "declineButton"))
            tryVerify(() => openDialogs().length === 1
                            && findChild(openDialogs()[0], "dialogTitle").text === "Incoming Files (3)",
                      1000)
            const top = openDialogs()[0]
            compare(findChild(top, "totalRow").value, "3 files in 2 folders  ·  4 B")
            compare(findChild(top, "fileName").elide, Text.ElideLeft)
            mouseClick(findChild(top, "declineButton"))
            compare(bare.decision, 2)
            compare(tree.decision, 2)
        }

        // Requests that come together are asked about one at a time, in the order they came:
        // the second dialog shows once the first is answered, over the receive screen that the
        // Accept opened, and has the keyboard. A tap outside leaves a dialog open and undecided.
        function test_requestsComeOneAtATime() {
            open()
            const first = list.request("Alder", [{ name: "a.txt", size: 1 }])
            const second = list.request("Birch", [{ name: "b.txt", size: 1 }, { name: "c.txt", size: 1 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            wait(100)
            compare(openDialogs().length, 1)
            compare(findChild(openDialogs()[0], "dialogTitle").text, "Incoming File")
            mouseClick(screen, 5, 5)
            compare(openDialogs().length, 1)
            compare(first.decision, 0)
            mouseClick(findChild(openDialogs()[0], "acceptButton"))
            compare(first.decision, 1)
            compare(second.decision, 0)
            tryVerify(() => openDialogs().length === 1
                            && findChild(openDialogs()[0], "dialogTitle").text === "Incoming Files (2)",
                      1000)
            compare(stack.depth, 2)
            const dialog = openDialogs()[0]
            tryVerify(() => dialogHasKeyboard(dialog), 1000)
            mouseClick(findChild(dialog, "declineButton"))
            compare(second.decision, 2)
            tryVerify(() => openDialogs().length === 0, 1000)
            compare(stack.depth, 2)
        }

        function dialogHasKeyboard(dialog) {
            for (let item = screen.Window.activeFocusItem; item; item = item.parent) {
                if (item === dialog.contentItem)
                    return true
            }
            return false
        }

        // While a dialog is open the keyboard stays in it: Tab goes round its two buttons, a
        // screen opened or closed underneath does not take the keys, and Escape answers the
        // dialog rather than closing the screen behind it.
        function test_theKeyboardStaysInTheDialog() {
            open()
            AppRoutes.push(screen, settingsComponent)
            tryCompare(stack, "busy", false, 2000)
            const request = list.request("Alder", [{ name: "a.txt", size: 1 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            const dialog = openDialogs()[0]
            tryVerify(() => dialogHasKeyboard(dialog), 1000)
            for (let i = 0; i < 5; ++i) {
                keyClick(Qt.Key_Tab)
                verify(dialogHasKeyboard(dialog), "Tab " + i)
            }
            stack.currentItem.forceActiveFocus()
            verify(dialogHasKeyboard(dialog))
            stack.pop()
            tryCompare(stack, "busy", false, 2000)
            verify(dialogHasKeyboard(dialog))
            AppRoutes.push(screen, settingsComponent)
            tryCompare(stack, "busy", false, 2000)
            verify(dialogHasKeyboard(dialog))
            keyClick(Qt.Key_Escape)
            compare(request.decision, 2)
            compare(stack.depth, 2)
        }

        // A sender that gives up before the answer takes its dialog away, with a notice; the
        // next request's dialog follows.
        function test_senderGivingUpClosesItsDialog() {
            open()
            const first = list.request("Alder", [{ name: "a.txt", size: 1 }])
            const second = list.request("Birch", [{ name: "b.txt", size: 1 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            list.withdraw(first)
            compare(notices.signalArguments[notices.count - 1][0], "Alder cancelled the request.")
            compare(first.decision, 3)
            tryVerify(() => openDialogs().length === 1
                            && findChild(openDialogs()[0], "fromRow").value === "Birch", 1000)
            mouseClick(findChild(openDialogs()[0], "acceptButton"))
            compare(second.decision, 1)
            tryCompare(stack, "depth", 2, 1000)
        }

        // A tap on a ready device opens the send screen with every waiting file, shared files
        // first, and the banner goes away; a second visit starts with no files.
        function test_tapOnADeviceOpensTheSendScreen() {
            discovery.addPeer({ name: "Quiet Otter", ip: "192.168.1.20", platform: "linux" })
            open()
            screen.sharedFiles.takePending(AppFixture.holderWith(2))
            screen.droppedFiles.takePending(AppFixture.holderWith(1))
            tapTab(1)
            const tile = findChild(findChild(screen, "peerList"), "peerName")
            mouseClick(tile)
            tryCompare(stack, "busy", false, 2000)
            const send = stack.currentItem
            compare(send.files.count, 3)
            compare(findChild(send, "targetLine").text, "Sending to: Quiet Otter  (192.168.1.20)")
            compare(screen.sharedFiles.count, 0)
            compare(screen.droppedFiles.count, 0)
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1, 2000)
            tryCompare(stack, "busy", false, 2000)
            mouseClick(findChild(findChild(screen, "peerList"), "peerName"))
            tryCompare(stack, "busy", false, 2000)
            compare(stack.currentItem.files.count, 0)
        }

        // Left and Right choose the tab; Ctrl+Tab and Ctrl+Shift+Tab switch to the other one.
        function test_keysSwitchTheTabs_data() {
            return [
                { tag: "Right", key: Qt.Key_Right, modifiers: Qt.NoModifier, from: 0, to: 1 },
                { tag: "Right on Send", key: Qt.Key_Right, modifiers: Qt.NoModifier, from: 1, to: 1 },
                { tag: "Left", key: Qt.Key_Left, modifiers: Qt.NoModifier, from: 1, to: 0 },
                { tag: "Ctrl+Tab", key: Qt.Key_Tab, modifiers: Qt.ControlModifier, from: 0, to: 1 },
                { tag: "Ctrl+Tab back", key: Qt.Key_Tab, modifiers: Qt.ControlModifier, from: 1, to: 0 },
                { tag: "Ctrl+Shift+Tab", key: Qt.Key_Backtab,
                  modifiers: Qt.ControlModifier | Qt.ShiftModifier, from: 1, to: 0 },
            ]
        }

        function test_keysSwitchTheTabs(data) {
            discovery.addPeer({ name: "Quiet Otter", ip: "192.168.1.20", platform: "linux" })
            open()
            if (data.from === 1)
                tapTab(1)
            // From the header's button as from a device tile: the control leaves the keys alone.
            keyClick(Qt.Key_Tab)
            keyClick(data.key, data.modifiers)
            compare(screen.currentTab, data.to)
            settle()
        }

        // Tab goes round the header, the page in sight and the tab bar, never into the page out
        // of sight; Enter on a device tile opens the send screen for it, with the keyboard and
        // its ring on the zone that picks files.
        function test_tabStaysOnThePageInSight() {
            discovery.addPeer({ name: "Quiet Otter", ip: "192.168.1.20", platform: "linux" })
            open()
            const reached = []
            for (let i = 0; i < 8; ++i) {
                keyClick(Qt.Key_Tab)
                reached.push(screen.Window.activeFocusItem.objectName)
            }
            compare(reached.slice(0, 4), ["settings", "tabReceive", "tabSend", "settings"])
            tapTab(1)
            stack.currentItem.forceActiveFocus()
            const onSend = []
            for (let i = 0; i < 7; ++i) {
                keyClick(Qt.Key_Tab)
                onSend.push(screen.Window.activeFocusItem.objectName)
            }
            compare(onSend.slice(0, 6), ["settings", "refreshButton", "peerTile", "sendToAddress", "tabReceive", "tabSend"])
            const tile = findChild(findChild(screen, "peerList"), "peerTile")
            while (!tile.activeFocus)
                keyClick(Qt.Key_Tab)
            verify(findChild(tile, "focusRing").visible)
            keyClick(Qt.Key_Return)
            tryCompare(stack, "depth", 2, 1000)
            compare(findChild(stack.currentItem, "targetLine").text,
                    "Sending to: Quiet Otter  (192.168.1.20)")
            const zone = findChild(stack.currentItem, "zoneTap")
            tryVerify(() => zone.activeFocus, 1000)
            verify(zone.visualFocus)
        }

        // Only the page in sight is visible, so that what moves on the other one stops; a
        // screen opened on top hides the whole home screen until it closes, each time.
        function test_onlyThePageInSightShows() {
            open()
            const receive = findChild(screen, "receiveTab")
            const send = findChild(screen, "sendTab")
            compare([receive.visible, send.visible], [true, false])
            tapTab(1)
            compare([receive.visible, send.visible], [false, true])
            for (let i = 0; i < 2; ++i) {
                stack.push(Qt.resolvedUrl("../fixtures/EmptyScreen.qml"))
                tryCompare(screen, "visible", false, 2000)
                verify(!send.visible)
                stack.pop()
                tryCompare(send, "visible", true, 2000)
            }
        }

        // What a person sees of the home screen after a resize: the current tab's page fills the
        // pager exactly, the other page is out of sight, the page's heading sits on the title's
        // grid and the tab bar's highlight is under the current tab.
        function pagerInPlace() {
            const pager = findChild(screen, "pager")
            const pages = [findChild(screen, "receiveTab"), findChild(screen, "sendTab")]
            const shown = pages[screen.currentTab]
            const place = shown.mapToItem(pager, 0, 0)
            const heading = findChild(shown, screen.currentTab === 0 ? "incomingHeading"
                                                                     : "nearbyHeading")
            const bar = findChild(screen, "tabBar")
            const left = item => item.mapToItem(screen, 0, 0).x
            return shown.visible && !pages[1 - screen.currentTab].visible
                && place.x === 0 && place.y === 0
                && shown.width === pager.width && shown.height === pager.height
                && left(heading) === left(findChild(screen, "title"))
                && findChild(bar, "highlight").x === 4 + screen.currentTab * bar.width / 2
        }

        function describePager() {
            const pager = findChild(screen, "pager")
            const place = name => findChild(screen, name).mapToItem(pager, 0, 0).x
            return "tab " + screen.currentTab + ", pager " + pager.width + "x" + pager.height
                + ", Receive at " + place("receiveTab") + ", Send at " + place("sendTab")
                + ", shown " + findChild(screen, "receiveTab").visible + "/"
                + findChild(screen, "sendTab").visible + ", highlight at "
                + findChild(findChild(screen, "tabBar"), "highlight").x
        }

        function verifyPagerInPlace(tag) {
            for (let waited = 0; waited < 1000 && !pagerInPlace(); waited += 20)
                wait(20)
            verify(pagerInPlace(), tag + ": " + describePager())
        }

        // Runs one resize sequence. Steps: "receive" and "send" tap a tab; "WxH" resizes the
        // window; "drag" presses on the page and swipes part of the way to the other tab,
        // "release" swipes on and lets go. A step that ends in "~" leaves the slide running
        // for the next one (the next step comes 40 to 80 ms later); after any other step the
        // pages must be in place.
        function runResizeSequence(steps) {
            const pager = findChild(screen, "pager")
            let pressed = null
            const swipe = share => {
                const direction = screen.currentTab === 0 ? -1 : 1
                for (let i = 1; i <= 4; ++i) {
                    pressed.x += direction * share * pager.width / 4
                    mouseMove(pager, pressed.x, pressed.y, 10, Qt.LeftButton)
                }
            }
            for (let index = 0; index < steps.length; ++index) {
                const step = steps[index]
                const running = step.endsWith("~")
                const name = running ? step.slice(0, -1) : step
                const size = name.match(/^(\d+)x(\d+)$/)
                if (size) {
                    root.width = Number(size[1])
                    root.height = Number(size[2])
                } else if (name === "drag") {
                    pressed = { x: pager.width / 2, y: pager.height / 2 }
                    mousePress(pager, pressed.x, pressed.y)
                    swipe(0.3)
                } else if (name === "release") {
                    swipe(0.3)
                    mouseRelease(pager, pressed.x, pressed.y)
                    pressed = null
                } else {
                    const bar = findChild(screen, "tabBar")
                    mouseClick(bar, bar.width * (name === "receive" ? 0.25 : 0.75), bar.height / 2)
                }
                const tag = steps.slice(0, index + 1).join(" ")
                if (running || pressed)
                    wait(running ? 40 + 10 * (index % 5) : 20)
                else
                    verifyPagerInPlace(tag)
            }
        }

        // The same series of pseudo-random numbers in [0, 1) on every run.
        function seededRandom(seed) {
            let state = seed
            return () => {
                state = (state + 0x6d2b79f5) | 0
                let t = Math.imul(state ^ (state >>> 15), 1 | state)
                t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t
                return ((t ^ (t >>> 14)) >>> 0) / 4294967296
            }
        }

        function randomResizeSequence(random) {
            const steps = []
            let dragging = false
            while (steps.length < 7) {
                const choice = random()
                const size = () => (380 + 10 * Math.floor(random() * 103)) + "x"
                    + (680 + 10 * Math.floor(random() * 43)) + (random() < 0.4 ? "~" : "")
                if (dragging && choice < 0.3) {
                    steps.push("release")
                    dragging = false
                } else if (!dragging && choice < 0.15) {
                    steps.push("drag")
                    dragging = true
                } else if (!dragging && choice < 0.45) {
                    steps.push((random() < 0.5 ? "receive" : "send") + (random() < 0.5 ? "~" : ""))
                } else {
                    steps.push(size())
                }
            }
            if (dragging)
                steps.push("release")
            return steps
        }

        // However the window is resized, at rest, while a tab slides in or while the user
        // swipes, the pager shows the tab the bar shows, on both tabs: the sequences that
        // broke it, then random ones from a fixed seed.
        function test_resizeKeepsThePagesInPlace_data() {
            const rows = [
                { tag: "Send tab shrinking", steps: ["send", "1200x1000", "480x860", "380x680", "480x860"] },
                { tag: "Send tab growing", steps: ["send", "1400x1000", "700x860", "1200x860"] },
                { tag: "Receive tab both ways", steps: ["1200x1000", "380x680", "900x860", "480x860"] },
                { tag: "slide to Send while growing", steps: ["send~", "1200x1000"] },
                { tag: "slide to Receive while shrinking", steps: ["send", "1200x1000", "receive~", "380x680"] },
                { tag: "several sizes in one slide", steps: ["send~", "700x860~", "1100x900~", "380x680"] },
                { tag: "back and forth while growing", steps: ["send~", "receive~", "1300x1000~", "send"] },
                { tag: "swipe while growing", steps: ["drag", "1200x1000", "release"] },
                { tag: "swipe back while shrinking", steps: ["send", "1200x1000", "drag", "380x680", "release"] },
                { tag: "swipe cut short", steps: ["drag", "900x860", "380x680", "release", "1200x1000"] },
            ]
            const random = seededRandom(26)
            for (let i = 0; i < 16; ++i) {
                const steps = randomResizeSequence(random)
                rows.push({ tag: "random " + i + ": " + steps.join(" "), steps: steps })
            }
            return rows
        }

        function test_resizeKeepsThePagesInPlace(data) {
            discovery.addPeer({ name: "Quiet Otter", ip: "192.168.1.20", platform: "linux" })
            open()
            runResizeSequence(data.steps)
            verifyPagerInPlace("at the end")
            // At rest, a resize moves nothing through an animation: all is in place at once.
            root.width = 480
            root.height = 860
            verify(pagerInPlace(), "back at 480x860: " + describePager())
        }

        // A verified sender's dialog offers "Accept files automatically"; ticked by keyboard
        // with the accept, the sender's next batches open the receive screen without a
        // dialog, with a notice, each time. A sender under its name with another certificate
        // is asked about, with no such offer.
        function test_verifiedDeviceIsAcceptedAutomatically() {
            const desk = "d".repeat(64)
            AppFixture.rememberDevice("Desk", desk)
            open({ transferService: FileTransferService })
            const first = AppFixture.requestFrom("Desk", desk, [{ name: "a.txt", size: 1 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            const dialog = openDialogs()[0]
            const box = findChild(dialog, "autoAcceptBox")
            verify(box.visible)
            tryVerify(() => findChild(dialog, "acceptButton").activeFocus, 1000)
            for (let i = 0; i < 6 && !box.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(box.activeFocus)
            keyClick(Qt.Key_Space)
            verify(box.checked)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(findChild(dialog, "acceptButton").activeFocus)
            keyClick(Qt.Key_Return)
            compare(first.decision, 1)
            compare(stack.depth, 2)

            for (let round = 0; round < 2; ++round) {
                stack.pop(null, StackView.Immediate)
                notices.clear()
                const next = AppFixture.requestFrom("Desk", desk, [{ name: "b.txt", size: 1 }])
                compare(next.decision, 1)
                tryCompare(stack, "depth", 2, 1000)
                compare(stack.currentItem.senderName, "Desk")
                compare(openDialogs().length, 0)
                compare(notices.count, 1)
                compare(notices.signalArguments[0][0], "Receiving from Desk automatically")
            }

            stack.pop(null, StackView.Immediate)
            const impostor = AppFixture.requestFrom("Desk", "e".repeat(64),
                                                    [{ name: "c.txt", size: 1 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            verify(!findChild(openDialogs()[0], "autoAcceptBox").visible)
            compare(findChild(openDialogs()[0], "trustRow").value,
                    "This is not the Desk you know")
            keyClick(Qt.Key_Escape)
            compare(impostor.decision, 2)
        }

        // The request dialog with the keyboard: it opens with Accept reached; Enter accepts,
        // Escape declines, and Tab to Decline then Enter declines.
        function test_requestDialogByKeys_data() {
            return [
                { tag: "Enter", keys: [Qt.Key_Return], decision: 1 },
                { tag: "Escape", keys: [Qt.Key_Escape], decision: 2 },
                { tag: "Tab to Decline", keys: [Qt.Key_Backtab, Qt.Key_Enter], decision: 2 },
            ]
        }

        function test_requestDialogByKeys(data) {
            open()
            const request = list.request("Alder", [{ name: "a.txt", size: 1 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            const accept = findChild(openDialogs()[0], "acceptButton")
            tryVerify(() => accept.activeFocus, 1000)
            // The dialog came up by itself: the ring waits for the keys.
            verify(!findChild(accept, "focusRing").visible)
            for (const key of data.keys) {
                keyClick(key)
                if (key === Qt.Key_Backtab)
                    verify(findChild(screen.Window.activeFocusItem, "focusRing").visible)
            }
            compare(request.decision, data.decision)
            tryVerify(() => openDialogs().length === 0, 1000)
            if (data.decision === 1) {
                compare(stack.depth, 2)
                return
            }
            // The keyboard is back on the screen: the arrows switch the tabs again.
            keyClick(Qt.Key_Right)
            compare(screen.currentTab, 1)
        }

        // "Send to an address…" by keys alone: the host field has the keyboard, Tab moves to the
        // port, Enter continues to the send screen for the address found; a wrong port keeps
        // the dialog open with the reason. Host names are looked up (localhost is in the hosts
        // file, so no query leaves the machine).
        function test_sendToAnAddress_data() {
            return [
                { tag: "address", host: "127.0.0.1", port: "", ip: "127.0.0.1",
                  expectedPort: TransferProtocol.port, line: "Sending to: 127.0.0.1" },
                { tag: "host name and port", host: " localhost ", port: "5000", ip: "127.0.0.1",
                  expectedPort: 5000, line: "Sending to: localhost  (127.0.0.1)" },
                { tag: "no port", host: "127.0.0.1", port: "70000",
                  error: "The port is a number from 1 to 65535." },
                // Never asked of a name server: no host could have such a name.
                { tag: "not a host name", host: "not a host!", port: "",
                  error: "“not a host!” is not an IP address or a host name." },
            ]
        }

        // Opens "Send to an address…" with the keys, types host, Tab, port and Enter; returns
        // the dialog.
        function sendToAddressByKeys(host, port) {
            const link = findChild(screen, "sendToAddress")
            link.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const overlay = screen.Overlay.overlay
            let dialog = null
            tryVerify(() => {
                for (let i = 0; i < overlay.children.length; ++i)
                    if (overlay.children[i].visible && findChild(overlay.children[i], "hostField"))
                        dialog = overlay.children[i]
                return dialog !== null && findChild(dialog, "hostField").activeFocus
            }, 1000)
            for (const character of host)
                keyClick(character)
            keyClick(Qt.Key_Tab)
            verify(findChild(dialog, "portField").activeFocus)
            for (const character of port)
                keyClick(character)
            keyClick(Qt.Key_Return)
            return dialog
        }

        function test_sendToAnAddress(data) {
            open()
            tapTab(1)
            const dialog = sendToAddressByKeys(data.host, data.port)
            if (data.error) {
                tryCompare(findChild(dialog, "addressError"), "text", data.error, 2000)
                verify(dialog.visible)
                keyClick(Qt.Key_Escape)
                tryVerify(() => !dialog.visible, 1000)
                compare(stack.depth, 1)
                return
            }
            tryCompare(stack, "depth", 2, 5000)
            const send = stack.currentItem
            compare(send.target.ip, data.ip)
            compare(send.target.port, data.expectedPort)
            compare(findChild(send, "targetLine").text, data.line)
            // Typed and confirmed with the keys: the keyboard starts on the send screen with
            // its ring, once the dialog has gone.
            tryVerify(() => !dialog.visible, 1000)
            const zone = findChild(send, "zoneTap")
            verify(zone.activeFocus)
            verify(zone.visualFocus)
        }

        // An address where a peer was heard, at its port, is that peer: the send screen goes to
        // it as its tile would, under the name it announced, encrypted to its certificate and
        // judged by its name, so that a device under a remembered name with another
        // certificate warns (and is asked about before a send). Elsewhere, or at another port,
        // the send goes in the clear, and the screen says so. One case after another in one run
        // of the screen, each by the keys and left with Escape.
        function test_anAddressIsThePeerHeardThere() {
            const studio = "a".repeat(64)
            const other = "b".repeat(64)
            AppFixture.rememberDevice("Studio Laptop", studio)
            discovery.addPeer({ name: "Studio Laptop", ip: "10.0.0.5", platform: "macos", tls: studio })
            discovery.addPeer({ name: "Studio Laptop", ip: "10.0.0.6", platform: "linux", tls: other })
            discovery.addPeer({ name: "Attic", ip: "10.0.0.7", platform: "linux", tls: other })
            open({ transferService: FileTransferService })
            tapTab(1)
            const warning = "This is not the Studio Laptop you know"
            const cases = [
                { host: "10.0.0.5", port: "", line: "Studio Laptop  (10.0.0.5)", tls: studio,
                  mark: "Verified" },
                { host: "10.0.0.7", port: "45679", line: "Attic  (10.0.0.7)", tls: other,
                  mark: "New device · code " },
                { host: "10.0.0.6", port: "", line: "Studio Laptop  (10.0.0.6)", tls: other,
                  mark: warning, warns: true },
                { host: "10.0.0.5", port: "5000", line: "10.0.0.5", tls: "",
                  mark: "Not encrypted" },
                { host: "10.0.0.9", port: "", line: "10.0.0.9", tls: "", mark: "Not encrypted" },
            ]
            for (const entry of cases) {
                const dialog = sendToAddressByKeys(entry.host, entry.port)
                tryCompare(stack, "depth", 2, 5000)
                const send = stack.currentItem
                compare(findChild(send, "targetLine").text, "Sending to: " + entry.line)
                compare(send.target.tlsFingerprint, entry.tls)
                const mark = findChild(send, "targetTrust")
                verify(mark.visible)
                verify(mark.text.startsWith(entry.mark), mark.text)
                compare(mark.text.length > entry.mark.length, entry.mark.endsWith("code "))
                compare(mark.warns, entry.warns === true)
                compare(send.flow.trustWarns, entry.warns === true)
                tryVerify(() => !dialog.visible, 1000)
                keyClick(Qt.Key_Escape)
                tryCompare(stack, "depth", 1, 2000)
            }
        }

        // Whether item draws its text as written, every character of it.
        function shownAsWritten(item) {
            const metrics = createTemporaryObject(metricsComponent, root,
                                                  { font: item.font, text: item.text })
            return Math.abs(item.contentWidth - metrics.advanceWidth) < 1
        }

        // Names that came from peers are shown as written: markup in them is never rendered
        // (as rich text it could, for one, load an image from anywhere).
        function test_peerTextIsNeverMarkup() {
            discovery.addPeer({ name: "<b>Otter</b>", ip: "192.168.1.20", platform: "linux" })
            open()
            list.request("<i>Eve</i>", [{ name: "<u>a</u>.txt", size: 1 }])
            tryVerify(() => openDialogs().length === 1, 1000)
            const dialog = openDialogs()[0]
            const from = findChild(findChild(dialog, "fromRow"), "value")
            compare(from.text, "<i>Eve</i>")
            verify(shownAsWritten(from))
            verify(shownAsWritten(findChild(dialog, "fileName")))
            mouseClick(findChild(dialog, "declineButton"))
            tapTab(1)
            const peerName = findChild(findChild(screen, "peerList"), "peerName")
            compare(peerName.text, "<b>Otter</b>")
            verify(shownAsWritten(peerName))
        }

        // A drop while a file comes in is refused and changes nothing but the dragging flag; a
        // drop at another time switches to the Send tab and counts the file in the banner.
        function test_dropDuringAnIncomingTransfer() {
            open()
            const incoming = list.add({ direction: "receiving", status: "inProgress" })
            notices.clear()
            screen.dragging = true
            screen._onGlobalDrop([Qt.resolvedUrl("tst_HomeScreen.qml")])
            verify(!screen.dragging)
            compare(notices.count, 1)
            compare(notices.signalArguments[0][0],
                    "A file is being received. Wait for it to complete.")
            compare(notices.signalArguments[0][1], 3000)
            compare(screen.currentTab, 0)
            compare(screen.droppedFiles.count, 0)

            list.setStatus(incoming, "completed")
            screen._onGlobalDrop([Qt.resolvedUrl("tst_HomeScreen.qml")])
            compare(screen.currentTab, 1)
            tryCompare(screen, "scanning", false, 2000)
            compare(screen.droppedFiles.count, 1)
            compare(findChild(screen, "bannerText").text, "1 dropped file ready — tap a device to send")
        }

        // The overlay covers the screen only while files are dragged over it.
        function test_overlayFollowsTheDrag() {
            open()
            const overlay = findChild(screen, "dragOverlay")
            verify(!overlay.visible)
            screen.dragging = true
            tryCompare(overlay, "opacity", 1, 1000)
            compare(findChild(overlay, "overlayRelease").opacity, 1)
            screen.dragging = false
            tryCompare(overlay, "visible", false, 1000)
        }
    }
}
