// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One transfer record: what the file is, which way it goes and with whom, where it stands and,
// while it runs, how far, how fast and how long still. The card binds to the record's own
// properties; the speed and the remaining time, which move on with time alone, are its row's
// (TransferListModel reads them again every 300 ms while the transfer is in progress).
//
// A screen reader hears the card as one item that says all of it: the name, the status, how far
// in percent, the speed and the time left. It tells a change of progress at most every few
// seconds, which is as often as a person can listen to a transfer moving on, and a change of
// status or an error at once.
Rectangle {
    id: card

    required property TransferItem record
    // Run by "Open File" and "Show in Folder"; only the receive screen gives them.
    property var openAction: null
    property var showAction: null

    readonly property int status: record ? record.status : TransferStatus.Pending // qmllint disable type
    readonly property bool inProgress: status === TransferStatus.InProgress
    readonly property bool completed: status === TransferStatus.Completed
    readonly property bool receiving: record !== null
                                      && record.direction === TransferDirection.Receiving // qmllint disable type
    readonly property real progress: record ? record.progress : 0
    readonly property string transferredLabel: record ? record.transferredLabel : ""
    readonly property string errorMessage: record ? record.errorMessage : ""
    required property string speedLabel
    required property string etaLabel

    readonly property color statusColor: StatusLook.color(status)
    readonly property bool showsProgress: inProgress || (completed && record.fileSize > 0) // qmllint disable type
    readonly property bool showsError: status === TransferStatus.Failed && errorMessage !== ""
    readonly property bool showsOpen: completed && receiving && openAction !== null

    function _spokenSummary() {
        if (!record)
            return ""
        const parts = [fileNameText.text, peerLineText.text, StatusLook.spoken(status, receiving)]
        if (showsProgress)
            parts.push(Math.round(progress * 100) + "%")
        if (inProgress && speedLabel.length > 0)
            parts.push(speedLabel, etaLabel + " left")
        if (showsError)
            parts.push(errorMessage)
        return parts.join(", ")
    }

    function _fileIcon(fileName) {
        const extension = fileName.substring(fileName.lastIndexOf(".") + 1).toLowerCase()
        switch (extension) {
        case "pdf": return "picture_as_pdf"
        case "png": case "jpg": case "jpeg": case "gif": case "webp": return "image"
        case "mp4": case "mkv": case "avi": case "mov": return "videocam"
        case "mp3": case "wav": case "flac": return "audio_file"
        case "zip": case "rar": case "7z": return "folder_zip"
        case "py": case "js": case "ts": case "json": return "code"
        default: return "insert_drive_file"
        }
    }


    implicitHeight: column.implicitHeight + 2 * 16
    Accessible.role: Accessible.ListItem
    Accessible.name: spoken.spoken
    radius: 14
    color: AppTheme.surfaceOf(card)
    border.width: 1
    border.color: AppTheme.borderOf(card)

    SpokenText {
        id: spoken
        text: card._spokenSummary()
        // Where the transfer stands is heard as soon as it changes; progress waits its turn.
        urgent: StatusLook.spoken(card.status, card.receiving) + ", " + card.errorMessage
    }


    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                objectName: "fileTile"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 10
                color: AppTheme.withAlpha(card.statusColor, 0.12)

                Glyph {
                    objectName: "fileIcon"
                    anchors.centerIn: parent
                    name: card.record ? card._fileIcon(card.record.savedName) : ""
                    size: 22
                    color: card.statusColor
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                ThemedText {
                    id: fileNameText
                    objectName: "fileName"
                    Accessible.ignored: true
                    Layout.fillWidth: true
                    role: "titleMedium"
                    // A received file under the name it was saved as, where that was taken.
                    text: card.record ? card.record.savedName : ""
                    // A name with folders keeps its end, the file's own name, in view.
                    elide: Text.ElideLeft
                    maximumLineCount: 1
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Glyph {
                        objectName: "directionArrow"
                        name: card.receiving ? "arrow_downward" : "arrow_upward"
                        size: 11
                        color: card.receiving ? AppTheme.accent : AppTheme.primary
                    }
                    ThemedText {
                        id: peerLineText
                        objectName: "peerLine"
                        Accessible.ignored: true
                        Layout.fillWidth: true
                        role: "bodySmall"
                        elide: Text.ElideRight
                        text: card.record
                              ? (card.receiving ? "From " : "To ") + card.record.peerName + " • "
                                + card.record.fileSizeLabel
                              : ""
                    }
                }
            }

            Glyph {
                objectName: "statusIcon"
                name: StatusLook.glyph(card.status, card.receiving)
                size: 20
                color: card.statusColor
            }
        }

        ColumnLayout {
            objectName: "progressBlock"
            Layout.fillWidth: true
            visible: card.showsProgress
            spacing: 6

            Rectangle {
                objectName: "progressTrack"
                Layout.fillWidth: true
                Layout.preferredHeight: 4
                radius: 2
                color: AppTheme.borderOf(card)

                Rectangle {
                    objectName: "progressFill"
                    width: parent.width * card.progress
                    height: parent.height
                    radius: 2
                    color: card.statusColor
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                ThemedText {
                    objectName: "amounts"
                    Accessible.ignored: true
                    Layout.fillWidth: true
                    role: "bodySmall"
                    text: card.transferredLabel + " / " + (card.record ? card.record.fileSizeLabel : "")
                }
                ThemedText {
                    objectName: "speed"
                    Accessible.ignored: true
                    visible: card.inProgress
                    role: "bodySmall"
                    color: AppTheme.accent
                    text: card.speedLabel
                }
                ThemedText {
                    objectName: "eta"
                    Accessible.ignored: true
                    visible: card.inProgress
                    role: "bodySmall"
                    text: "ETA: " + card.etaLabel
                }
                ThemedText {
                    objectName: "percent"
                    Accessible.ignored: true
                    visible: card.completed
                    role: "bodySmall"
                    color: card.statusColor
                    text: Math.round(card.progress * 100) + "%"
                }
            }
        }

        Rectangle {
            objectName: "errorBlock"
            Layout.fillWidth: true
            visible: card.showsError
            implicitHeight: errorRow.implicitHeight + 16
            radius: 8
            color: AppTheme.withAlpha(AppTheme.error, 0.10)

            RowLayout {
                id: errorRow
                anchors.fill: parent
                anchors.margins: 8
                spacing: 6

                Glyph {
                    Layout.alignment: Qt.AlignTop
                    name: "warning_amber"
                    size: 14
                    color: AppTheme.error
                }
                ThemedText {
                    objectName: "errorText"
                    Accessible.ignored: true
                    Layout.fillWidth: true
                    role: "bodySmall"
                    color: AppTheme.error
                    wrapMode: Text.Wrap
                    text: card.errorMessage
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            visible: card.showsOpen
            spacing: 4

            Repeater {
                model: [
                    { name: "showButton", text: "Show in Folder", glyph: "folder_open",
                      action: card.showAction },
                    { name: "openButton", text: "Open File", glyph: "open_in_new",
                      action: card.openAction }
                ]

                delegate: TextLinkButton {
                    id: link

                    required property var modelData

                    objectName: modelData.name
                    visible: modelData.action !== null
                    text: modelData.text
                    onClicked: modelData.action()
                    contentItem: Row {
                        spacing: 6
                        Glyph {
                            anchors.verticalCenter: parent.verticalCenter
                            name: link.modelData.glyph
                            size: 14
                            color: link.foreground
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: link.text
                            font: link.font
                            color: link.foreground
                        }
                    }
                }
            }
        }
    }
}
