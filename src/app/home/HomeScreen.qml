// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQml.Models
import Pebblecast

// The bottom of the navigation stack for the rest of the run: a Receive tab with the incoming
// transfers and a Send tab with the files waiting to be sent and the peers ready to receive
// them. The device announces itself as ready to receive exactly while the Receive tab is the
// current one (ReceivingMode), or, when the user chose to be visible while the window is open,
// from the first frame on, under every screen. Every incoming request is answered here, in a
// dialog that IncomingRequestFlow asks for, shown over whatever screen is on top; an accept
// opens the receive screen with the batch's records.
// The whole screen takes files and folders dropped on the window: they wait in the Send tab's
// banner for the peer the user taps next.
Item {
    id: screen

    // The device's own record.
    property var own
    // The services, as the screen finds them; tests hand in their own.
    property PeerSource discovery: DiscoveryService
    property TransferRecordSource transferService: FileTransferService
    property ShareIntentService shareIntent: ShareIntentService
    property SettingsService settings: SettingsService

    // 0: Receive, 1: Send.
    property int currentTab: 0
    property bool refreshing: false
    // True while files are dragged over the window.
    property bool dragging: false
    readonly property bool scanning: dropIntake.scanning
    // Set once the first frame is on screen; from then on receiving mode follows the tab.
    readonly property alias _started: receivingMode.started

    readonly property alias sharedFiles: sharedFiles
    readonly property alias droppedFiles: droppedFiles
    readonly property alias readyPeers: readyPeers
    readonly property alias incomingTransfers: incomingTransfers
    readonly property int pageMoveDuration: 300
    property int refreshHold: 1500

    // The pager follows the current tab, and receiving mode with it.
    function _switchTab(index) {
        currentTab = index
    }

    // The user swiped to the page index: a swipe ends as a tap on that tab does.
    function _onPageChanged(index) {
        _switchTab(index)
    }

    function _consumeShareIntent() {
        if (!shareIntent || !shareIntent.hasPendingFiles)
            return
        if (sharedFiles.takePending(shareIntent) > 0)
            _switchTab(1)
    }

    function _doRefresh() {
        refreshing = true
        discovery.forceRefresh()
        refreshHoldTimer.restart()
    }

    // Opens the send screen for peer with every file waiting in the banner, shared files first;
    // the banner empties.
    function _navigateToSend(peer) {
        AppRoutes.push(screen, sendScreen, {
            target: peer,
            transferService: screen.transferService,
            handedOver: [sharedFiles, droppedFiles]
        })
    }

    // A receiver named by its address takes the place of a tapped device.
    function _askForAddress() {
        const dialog = addressDialog.createObject(Overlay.overlay, { peers: screen.discovery })
                       as SendToAddressDialog
        dialog.chosen.connect(screen, device => screen._navigateToSend(device))
        dialog.open()
    }

    function _onGlobalDrop(urls) {
        dragging = false
        dropIntake.drop(urls)
    }

    function _bannerText() {
        const parts = []
        const shared = sharedFiles.count
        const dropped = droppedFiles.count
        if (shared > 0)
            parts.push(CountFormat.format(shared) + " shared file" + (shared >= 2 ? "s" : ""))
        if (dropped > 0)
            parts.push(CountFormat.format(dropped) + " dropped file" + (dropped >= 2 ? "s" : ""))
        return parts.length === 0 ? "" : parts.join(" + ") + " ready — tap a device to send"
    }

    // Shows the dialog for request above every open screen, on the Receive tab, and alerts the
    // desktop when the window is not in front. IncomingRequestFlow asks about one request at a
    // time, so there is never more than one such dialog.
    function _showAcceptDialog(request, spaceNote, saveFolder) {
        if (currentTab !== 0)
            _switchTab(0)
        const dialog = acceptDialog.createObject(Overlay.overlay, {
            request: request,
            spaceNote: spaceNote,
            trustNote: requestFlow.trustNote(request),
            trustWarning: requestFlow.trustWarns(request),
            mayAcceptAutomatically: requestFlow.mayAcceptAutomatically(request),
            saveFolder: saveFolder
        })
        requestAlert.alert(screen.Window.window, request)
        dialog.decided.connect(screen, (accepted, fromNowOn) => requestFlow.answer(request, accepted,
                                                                                    fromNowOn))
        requestFlow.withdrawn.connect(dialog, function(withdrawnRequest, notice) {
            if (withdrawnRequest !== request)
                return
            dialog.close()
            Notices.show(notice)
        })
        dialog.open()
    }

    // Left, Right, Ctrl+Tab and Ctrl+Shift+Tab switch the tabs, wherever the keyboard is on
    // the screen, unless the control there uses the key itself.
    function _onKey(event) {
        const control = event.modifiers & Qt.ControlModifier
        if (event.key === Qt.Key_Right && !event.modifiers)
            _switchTab(1)
        else if (event.key === Qt.Key_Left && !event.modifiers)
            _switchTab(0)
        else if (control && (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab))
            _switchTab(1 - currentTab)
        else
            return
        event.accepted = true
    }

    function _afterFirstFrame() {
        _consumeShareIntent()
        receivingMode.started = true
    }

    focus: true
    Keys.onPressed: event => _onKey(event)

    FileSourceList { id: sharedFiles }
    FileSourceList { id: droppedFiles }

    DropIntake {
        id: dropIntake
        target: droppedFiles
        transferService: screen.transferService
        onAccepted: screen._switchTab(1)
        onNotice: (text, duration) => Notices.show(text, duration)
    }

    ReadyPeersModel {
        id: readyPeers
        source: screen.discovery
        transferService: screen.transferService
    }

    IncomingTransfersModel {
        id: incomingTransfers
        source: screen.transferService
    }

    Timer {
        id: refreshHoldTimer
        interval: screen.refreshHold
        onTriggered: screen.refreshing = false
    }

    ReceivingMode {
        id: receivingMode
        discovery: screen.discovery
        receiveTabCurrent: screen.currentTab === 0
        visibleWhileOpen: screen.settings ? screen.settings.visibleWhileOpen : false
    }

    RequestAlert { id: requestAlert }

    IncomingRequestFlow {
        id: requestFlow
        transferService: screen.transferService
        onAskUser: (request, spaceNote, saveFolder) => screen._showAcceptDialog(request, spaceNote,
                                                                                saveFolder)
        onAcceptedAutomatically: (request, notice) => Notices.show(notice)
        // At once, without the sliding entrance: a fast batch is well under way before a
        // transition would have ended, and the screen it covers must not show meanwhile.
        onReceiveScreenWanted: request => AppRoutes.push(screen, receiveScreen, {
            request: request
        }, StackView.Immediate)
    }

    Connections {
        target: screen.shareIntent
        enabled: screen._started
        function onChanged() { screen._consumeShareIntent() }
    }

    // The first frame drawn with this screen in it.
    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            screen._afterFirstFrame()
        }
    }

    Component {
        id: acceptDialog
        AcceptDialog {}
    }

    Component {
        id: addressDialog
        SendToAddressDialog {}
    }

    Component {
        id: receiveScreen
        ReceiveScreen {}
    }

    Component {
        id: settingsScreen
        SettingsScreen {}
    }

    Component {
        id: sendScreen
        SendScreen {}
    }

    // What the overlay blurs while files are dragged over the window.
    Item {
        id: content
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            color: AppTheme.bgOf(screen)
        }

        Item {
            id: header
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 12
            // The same left and right edges as the tabs' content below.
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            height: 48

            Text {
                objectName: "title"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: "Pebblecast"
                color: AppTheme.text
                font.family: AppFonts.sans
                font.pixelSize: 22
                font.weight: 800
                font.letterSpacing: -0.5
            }

            IconButton {
                objectName: "settings"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                glyph: "settings"
                outlined: true
                tip: "Settings"
                onClicked: AppRoutes.push(screen, settingsScreen,
                                          { ip: screen.own ? screen.own.ip : "",
                                            name: screen.own ? screen.own.name : "" })
            }
        }

        Pager {
            id: pager
            objectName: "pager"
            anchors.top: header.bottom
            anchors.bottom: tabBar.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 8
            anchors.bottomMargin: 12
            currentIndex: screen.currentTab
            duration: screen.pageMoveDuration
            onSwiped: index => screen._onPageChanged(index)

            model: ObjectModel {
                ReceiveTab {
                    objectName: "receiveTab"
                    transfers: incomingTransfers
                }
                SendTab {
                    objectName: "sendTab"
                    peers: readyPeers
                    bannerShown: sharedFiles.count > 0 || droppedFiles.count > 0 || screen.scanning
                    bannerText: screen._bannerText()
                    scanning: screen.scanning
                    refreshing: screen.refreshing
                    onRefreshRequested: screen._doRefresh()
                    onPeerTapped: device => screen._navigateToSend(device)
                    onAddressWanted: screen._askForAddress()
                    onBannerClosed: {
                        sharedFiles.clear()
                        droppedFiles.clear()
                    }
                }
            }
        }

        BottomPillBar {
            id: tabBar
            objectName: "tabBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.bottomMargin: 16
            currentTab: screen.currentTab
            onTabTapped: index => screen._switchTab(index)
        }
    }

    DragDropOverlay {
        objectName: "dragOverlay"
        anchors.fill: parent
        source: content
        active: screen.dragging
        opacity: screen.dragging ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
        }
    }

    FileDropArea {
        objectName: "windowDropArea"
        anchors.fill: parent
        onHovered: over => screen.dragging = over
        onFilesDropped: urls => screen._onGlobalDrop(urls)
    }
}
