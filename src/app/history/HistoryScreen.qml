// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// The finished transfers, both ways, one row a batch, newest first, as many as the stored
// history holds. The list follows the service: a transfer that ends while the screen is open
// joins it, and a removal shows at once. A row opens to its files; a batch goes without asking,
// clearing everything asks first.
Item {
    id: screen

    // The transfer service; tests hand in their own list.
    property TransferRecordSource transferService: FileTransferService
    // The discovery service, or in tests a peer list: it names a device that was sent to by
    // address.
    property PeerSource discovery: DiscoveryService

    readonly property alias entries: entries
    // The removal asked for from a row, { row, byKeyboard }, until the row is gone: the keyboard
    // then goes to the row now in its place when it was used, else back to the screen, where
    // Escape leads back.
    property var _removal: null

    function _confirmClearAll(service) {
        const dialog = clearDialog.createObject(Overlay.overlay) as ClearHistoryDialog
        dialog.answered.connect(screen, function(yes) {
            if (yes)
                service.clearAll()
            // The keyboard comes back to the screen, where Escape leads back.
            screen.forceActiveFocus()
        })
        dialog.open()
    }

    function goBack() {
        AppRoutes.pop(screen)
    }

    function _remove(row, byKeyboard) {
        _removal = { row: row, byKeyboard: byKeyboard }
        transferService.removeTransfers(entries.idsOf(row))
    }

    // The files of the row's batch that did not arrive go to the same device, on the send
    // screen; what was left out, or that nothing is left, is said first.
    function _sendAgain(records) {
        const ready = sendAgain.prepare(records)
        if (sendAgain.notice !== "")
            Notices.show(sendAgain.notice, 4000)
        if (!ready)
            return
        AppRoutes.push(screen, sendScreen, {
            target: sendAgain.target,
            transferService: screen.transferService,
            handedOver: [sendAgain.files],
            sendsAtOnce: true
        })
    }

    function _afterRemoval() {
        const removal = _removal
        _removal = null
        const row = Math.min(removal.row, entries.count - 1)
        if (!removal.byKeyboard || row < 0) {
            screen.forceActiveFocus()
            return
        }
        list.positionViewAtIndex(row, ListView.Contain)
        list.itemAtIndex(row).header.forceActiveFocus(Qt.TabFocusReason)
    }

    focus: true

    HistoryModel {
        id: entries
        source: screen.transferService
        peers: screen.discovery
        // After the list has let go of the row's delegate.
        onRowsRemoved: {
            if (screen._removal)
                Qt.callLater(() => screen._afterRemoval()) // qmllint disable type
        }
    }

    SendAgain {
        id: sendAgain
        peers: screen.discovery
    }

    Component {
        id: clearDialog
        ClearHistoryDialog {}
    }

    Component {
        id: sendScreen
        SendScreen {}
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.bgOf(screen)
    }

    RowLayout {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.leftMargin: 12
        anchors.rightMargin: 16
        spacing: 4

        IconButton {
            objectName: "backButton"
            Accessible.name: "Back"
            glyph: "arrow_back"
            glyphColor: AppTheme.text
            onClicked: screen.goBack()
        }
        Text {
            Accessible.role: Accessible.Heading
            Accessible.name: text
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: "History"
            color: AppTheme.text
            font.family: AppFonts.sans
            font.pixelSize: 22
            font.weight: 800
            font.letterSpacing: -0.5
        }
        TextLinkButton {
            objectName: "clearAllButton"
            visible: entries.count > 0
            text: "Clear all"
            foreground: AppTheme.error
            font.pixelSize: 13
            font.weight: 600
            onClicked: screen._confirmClearAll(screen.transferService)
        }
    }

    ListView {
        id: list
        objectName: "entries"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 20
        anchors.topMargin: 12
        visible: entries.count > 0
        clip: true
        spacing: 8
        model: entries
        ScrollBar.vertical: ScrollBar {}

        delegate: HistoryRow {
            id: historyRow
            required property int index

            width: ListView.view.width
            onToggleRequested: entries.setOpen(historyRow.index, !historyRow.open) // qmllint disable unqualified
            onRemoveRequested: screen._remove(historyRow.index, historyRow.removeButton.visualFocus) // qmllint disable unqualified
            onSendAgainRequested: screen._sendAgain(historyRow.records) // qmllint disable unqualified
            onHasKeyboardChanged: {
                if (historyRow.hasKeyboard)
                    ListView.view.positionViewAtIndex(historyRow.index, ListView.Contain)
            }
        }
    }

    EmptyHistory {
        objectName: "emptyHistory"
        anchors.centerIn: parent
        visible: entries.count === 0
    }
}
