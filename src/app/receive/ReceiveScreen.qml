// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// Follows one accepted incoming batch until every file has ended: a summary of the batch, a
// card per file (received files can be opened), and a way to cancel while files arrive. The
// screen refuses to close while files are still arriving and asks whether to cancel instead.
Item {
    id: screen

    // The accepted IncomingRequest: the screen opens with it, takes the batch's records from it
    // once the receiving engine has made them, and cancels exactly this batch through it.
    property IncomingRequest request
    // Kept from the request: the engine lets the request go once the batch is over, and the
    // finished screen still names its sender.
    property string senderName
    onRequestChanged: _keepSenderName()
    Component.onCompleted: _keepSenderName()
    // What opens a received file; tests hand in their own.
    property var opener: FileOpener

    readonly property alias batch: batch
    readonly property bool allDone: batch.allDone
    readonly property string phase: batch.phase === BatchModel.Complete ? "complete"
                                  : batch.phase === BatchModel.Interrupted ? "interrupted"
                                  : "receiving"
    readonly property string phaseTitle: phase === "receiving" ? "Receiving Files" : batch.endTitle
    readonly property string phaseGlyph: ({ receiving: "download", complete: "check_circle",
                                            interrupted: "cancel" })[phase]
    readonly property color phaseColor: batchLine.phaseColor
    readonly property string subtitle: phase === "receiving"
                                       ? "From " + senderName
                                       : CountFormat.format(batch.completed) + " of "
                                         + CountFormat.format(batch.total) + " files received"

    function _keepSenderName() {
        if (request)
            senderName = request.senderName
    }

    function _confirmCancel() {
        const dialog = confirmCancel.createObject(Overlay.overlay) as ConfirmCancelDialog
        dialog.answered.connect(screen, function(yes) {
            // The engine may have let the request go while the question was open: the batch
            // is over then, and nothing is left to cancel.
            if (yes && screen.request)
                screen.request.cancel()
        })
        dialog.open()
    }

    function _openFile(path) {
        opener.open(path)
    }

    function _showInFolder(path) {
        opener.showInFolder(path)
    }

    // Every way out of the screen comes here: it closes only once every file has ended.
    function goBack() {
        if (allDone)
            AppRoutes.pop(screen)
        else
            _confirmCancel()
    }

    focus: true

    // An opener that found no program for a file says so.
    Connections {
        target: screen.opener
        ignoreUnknownSignals: true
        function onFailed(notice) { Notices.show(notice) }
    }

    BatchModel {
        id: batch
        Component.onCompleted: follow(screen.request)
    }

    Component {
        id: confirmCancel
        ConfirmCancelDialog {}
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

        IconButton {
            objectName: "backButton"
            Accessible.name: "Back"
            Layout.leftMargin: -8
            glyph: "arrow_back"
            onClicked: screen.goBack()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 14
                color: AppTheme.withAlpha(screen.phaseColor, 0.12)

                Glyph {
                    objectName: "phaseGlyph"
                    anchors.centerIn: parent
                    name: screen.phaseGlyph
                    size: 24
                    color: screen.phaseColor
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                ThemedText {
                    objectName: "phaseTitle"
                    role: "titleMedium"
                    font.weight: 700
                    text: screen.phaseTitle
                }
                Text {
                    objectName: "subtitle"
                    Accessible.name: text
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: screen.subtitle
                    font.family: AppFonts.sans
                    font.pixelSize: 12
                    color: AppTheme.secondaryOf(screen)
                    elide: Text.ElideRight
                }
            }

            Spinner {
                objectName: "spinner"
                visible: screen.phase === "receiving"
                color: screen.phaseColor
            }
        }

        BatchLine {
            id: batchLine
            Layout.fillWidth: true
            batch: screen.batch
        }

        ListView {
            objectName: "cards"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 10
            model: batch

            delegate: TransferCard {
                width: ListView.view.width
                readonly property bool saved: record && record.status === TransferStatus.Completed // qmllint disable type
                                              && record.savePath !== ""
                openAction: saved ? function() { screen._openFile(record.savePath) } : null
                showAction: saved ? function() { screen._showInFolder(record.savePath) } : null
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            Glyph {
                name: "person"
                size: 14
                color: AppTheme.mutedOf(screen)
            }
            Text {
                objectName: "senderLine"
                Accessible.name: text
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: "From: " + screen.senderName
                font.family: AppFonts.sans
                font.pixelSize: 12
                color: AppTheme.mutedOf(screen)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        PillButton {
            objectName: screen.allDone ? "doneButton" : "cancelButton"
            Layout.fillWidth: true
            // Done wears the batch's outcome: green with a check only when every file arrived.
            tint: screen.allDone ? screen.phaseColor : AppTheme.error
            fillAlpha: screen.allDone ? 0.12 : 0.10
            glyph: screen.allDone ? screen.phaseGlyph : "cancel"
            outlinedGlyph: !screen.allDone
            text: screen.allDone ? "Done" : "Cancel Transfer"
            onClicked: screen.goBack()
        }
    }
}
