// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// Puts together a batch of files for one peer, sends it and follows it to its end. Files come
// from the home screen, the file dialog and drops on the zone; they can be selected and
// removed. Once sent, the zone gives way to one card per file. While the batch is on its way
// the only way out is to cancel it; afterwards Done and the back button close the screen. The
// keyboard starts on the send button when files came along, else on the zone that picks them.
FocusScope {
    id: screen

    // The peer to send to, a DeviceInfo.
    property var target
    property TransferRecordSource transferService: FileTransferService
    // FileSourceLists whose files start the list, in order; they are emptied.
    property var handedOver: []
    // Sends the handed-over files as soon as the screen is up, as "Send Again" in the history
    // asks.
    property bool sendsAtOnce: false
    property bool dragging: false

    readonly property alias files: files
    readonly property alias flow: flow
    readonly property bool _allDone: flow.batch.allDone
    readonly property bool showsProgress: flow.sending || flow.done
    // How the keyboard came to the send or cancel button: the button that takes its place
    // takes the keyboard the same way, so the focus ring stays only for keyboard users.
    property int _handOverReason: Qt.OtherFocusReason
    // Whether the keys opened the screen: they had brought the keyboard to the control (or the
    // field) that did.
    property bool _openedByKeys: false
    property bool _keyboardPlaced: false

    function _pickFiles(append) {
        fileChooser.append = append === true
        fileChooser.open()
    }

    // The files of a folder's tree join the list as a dropped folder's do.
    function _addFolder() {
        folderChooser.open()
    }

    function _onTap(row, modifiers) {
        files.tap(row, (modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0)
    }

    function _deleteSingle(row) {
        files.deleteSingle(row)
    }

    function _deleteSelected() {
        const removed = files.deleteSelected()
        if (removed > 0)
            Notices.show(files.removedNotice(removed), 2000)
    }

    function _onDropDone(urls) {
        intake.drop(urls)
    }

    function _send() {
        flow.send(files)
    }

    // The files of the ended batch that did not arrive go again, as a new batch.
    function _retry() {
        const notice = flow.retry()
        if (notice !== "")
            Notices.show(notice, 4000)
    }

    // The target is not the device its name says: only an explicit yes sends.
    function _confirmWarning(warning) {
        const dialog = sendWarning.createObject(Overlay.overlay, { warning: warning })
            as SendWarningDialog
        dialog.answered.connect(screen, function(yes) {
            if (yes)
                flow.sendDespiteWarning(files)
        })
        dialog.open()
    }

    function _cancel() {
        const dialog = confirmCancel.createObject(Overlay.overlay, {
            message: "The transfer will be stopped immediately and any partial file on the "
                     + "receiver will be deleted.",
            keepText: "Keep Sending"
        }) as ConfirmCancelDialog
        dialog.answered.connect(screen, function(yes) {
            if (yes)
                flow.cancel()
        })
        dialog.open()
    }

    // The peer's name and address; a peer named by the address typed for it, once.
    function _targetText() {
        const name = target.name
        return name === target.ip ? name : name + "  (" + target.ip + ")"
    }

    function goBack() {
        if (!flow.sending)
            AppRoutes.pop(screen)
    }

    focus: true
    Component.onCompleted: {
        const opener = Window.activeFocusItem
        _openedByKeys = opener !== null && [Qt.TabFocusReason, Qt.BacktabFocusReason,
                                            Qt.ShortcutFocusReason].includes(opener.focusReason)
        files.takeAll(handedOver)
    }
    // The first time the screen comes on top the keyboard goes to where it starts, with the ring
    // when the keys brought it; files that were handed over to go at once go then.
    StackView.onActivating: {
        if (_keyboardPlaced)
            return
        _keyboardPlaced = true
        const reason = _openedByKeys ? Qt.TabFocusReason : Qt.OtherFocusReason
        const start = files.count > 0 ? sendButton : zoneTap
        start.forceActiveFocus(reason)
        if (sendsAtOnce) {
            _handOverReason = reason
            _send()
        }
    }

    SendFileListModel { id: files }

    SendFlow {
        id: flow
        transferService: screen.transferService
        target: screen.target
        onWarningToConfirm: warning => screen._confirmWarning(warning)
    }

    DropIntake {
        id: intake
        target: files
    }

    FileChooser {
        id: fileChooser

        property bool append: false

        host: screen
        title: "Select Files"
        onChosen: urls => files.pickFiles(urls, append)
    }

    FileChooser {
        id: folderChooser
        host: screen
        title: "Add Folder"
        folders: true
        onChosen: urls => intake.drop(urls)
    }

    Component {
        id: confirmCancel
        ConfirmCancelDialog {}
    }

    Component {
        id: sendWarning
        SendWarningDialog {}
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.bgOf(screen)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 8
        anchors.bottomMargin: 16
        spacing: 16

        RowLayout {
            Layout.fillWidth: true

            IconButton {
                objectName: "backButton"
                Accessible.name: "Back"
                Layout.leftMargin: -8
                glyph: "arrow_back"
                glyphColor: enabled ? AppTheme.text : AppTheme.mutedOf(screen)
                enabled: !flow.sending
                onClicked: screen.goBack()
            }
            Item { Layout.fillWidth: true }
            TextLinkButton {
                objectName: "addFolder"
                visible: !screen.showsProgress
                text: "Add Folder"
                onClicked: screen._addFolder()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Rectangle {
                id: zone
                objectName: "dropZone"
                anchors.fill: parent
                radius: 20
                opacity: screen.showsProgress ? 0 : 1
                visible: opacity > 0
                color: screen.dragging ? AppTheme.withAlpha(AppTheme.primary, 0.06)
                                       : AppTheme.surfaceOf(zone)
                border.color: screen.dragging ? AppTheme.primary
                              : files.count > 0 ? AppTheme.withAlpha(AppTheme.primary, 0.5)
                              : AppTheme.borderOf(zone)
                border.width: screen.dragging || files.count > 0 ? 1.5 : 1

                Behavior on color { ColorAnimation { duration: 200 } }
                Behavior on border.color { ColorAnimation { duration: 200 } }
                Behavior on border.width { NumberAnimation { duration: 200 } }
                Behavior on opacity { NumberAnimation { duration: 300 } }

                // A tap on the zone that nothing inside takes; while the zone is empty it is
                // also what the keys reach, and Space, Enter and Return pick files.
                AbstractButton {
                    id: zoneTap
                    objectName: "zoneTap"
                    Accessible.name: "Select files"
                    anchors.fill: parent
                    enabled: !screen.showsProgress
                    focusPolicy: files.count === 0 ? Qt.StrongFocus : Qt.NoFocus
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
                    Accessible.onPressAction: if (enabled) clicked()
                    onClicked: screen._pickFiles(false)
                }

                FileDropArea {
                    anchors.fill: parent
                    enabled: !screen.showsProgress
                    onHovered: over => screen.dragging = over
                    onFilesDropped: urls => screen._onDropDone(urls)
                }

                EmptyFileZone {
                    anchors.centerIn: parent
                    visible: files.count === 0
                    dragging: screen.dragging
                }

                FileList {
                    objectName: "fileList"
                    anchors.fill: parent
                    anchors.margins: 12
                    visible: files.count > 0
                    files: screen.files
                    onAddMore: screen._pickFiles(true)
                    onTapped: (row, modifiers) => screen._onTap(row, modifiers)
                    onRemoveOne: row => screen._deleteSingle(row)
                    onRemoveSelected: screen._deleteSelected()
                }

                FocusRing {
                    shown: zoneTap.visualFocus
                    cornerRadius: zone.radius
                }
            }

            SendProgressView {
                id: progressView
                objectName: "progressView"
                anchors.fill: parent
                opacity: screen.showsProgress ? 1 : 0
                visible: opacity > 0
                batch: flow.batch
                sending: flow.sending
                title: flow.title
                awaitingDecision: flow.awaitingDecision
                decisionSecondsLeft: flow.decisionSecondsLeft

                Behavior on opacity { NumberAnimation { duration: 300 } }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            Glyph {
                name: DeviceGlyphs.deviceIcon(screen.target ? screen.target.platform : "")
                size: 14
                color: AppTheme.mutedOf(screen)
            }
            Text {
                objectName: "targetLine"
                Accessible.name: text
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: screen.target ? "Sending to: " + screen._targetText() : ""
                font.family: AppFonts.sans
                font.pixelSize: 12
                color: AppTheme.mutedOf(screen)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TrustMark {
                objectName: "targetTrust"
                Layout.maximumWidth: screen.width / 2
                text: flow.trustMark
                warns: flow.trustWarns
            }
        }

        // Drawn faint, and ignoring taps, while there is nothing to send.
        PillButton {
            id: sendButton
            objectName: "sendButton"
            Layout.fillWidth: true
            visible: !flow.sending && !flow.done
            enabled: files.count > 0
            glyph: "send"
            text: files.sendLabel
            foreground: enabled ? AppTheme.bgOf(sendButton) : AppTheme.mutedOf(sendButton)
            fill: enabled ? AppTheme.text : AppTheme.borderOf(sendButton)
            outline: "transparent"
            pressedOpacity: 0.85
            fadesColours: true
            // The reader hears whom the files go to, which the line above says to the eye.
            Accessible.name: files.count > 0 && screen.target
                             ? text + " to " + screen.target.name : text
            onClicked: {
                screen._handOverReason = visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason
                screen._send()
            }
        }
        PillButton {
            objectName: "cancelButton"
            Layout.fillWidth: true
            visible: flow.sending
            tint: AppTheme.error
            glyph: "cancel"
            text: "Cancel Transfer"
            onClicked: {
                screen._handOverReason = visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason
                screen._cancel()
            }
            // The button it replaces had the keyboard: it keeps the keys on the screen.
            onVisibleChanged: if (visible) forceActiveFocus(screen._handOverReason)
        }
        // Retry beside Done, so that the cards keep their room as the batch ends.
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            visible: flow.done && !flow.sending

            PillButton {
                objectName: "retryButton"
                Layout.fillWidth: true
                visible: flow.retryCount > 0
                tint: AppTheme.primary
                glyph: "replay"
                text: flow.retryLabel
                onClicked: {
                    screen._handOverReason = visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason
                    screen._retry()
                }
            }
            PillButton {
                objectName: "doneButton"
                Layout.fillWidth: true
                // The batch's outcome: green with a check only when every file arrived.
                tint: progressView.outcomeColor
                glyph: progressView.outcomeGlyph
                text: "Done"
                onClicked: screen.goBack()
                onVisibleChanged: if (visible) forceActiveFocus(screen._handOverReason)
            }
        }
    }
}
