import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pebblecast

// One transfer record: what the file is, which way it goes and with whom, where it stands and,
// while it runs, how far, how fast and how long still. The card keeps no copy of the record:
// each rebuild reads the record as it is. It rebuilds when its screen's model does (revision),
// and every 300 ms while the transfer is in progress, so speed and time move on between
// notifications.
Rectangle {
    id: card

    // The TransferItem shown.
    required property QtObject record
    // Run by "Open File"; only the receive screen gives one.
    property var openAction: null
    // The screen's rebuild count: every change rebuilds the card.
    property int revision: 0

    // What the last rebuild read from the record.
    property string status: ""
    property real progress: 0
    property string transferredLabel: ""
    property string speedLabel: ""
    property string etaLabel: ""
    property string errorMessage: ""

    readonly property string direction: TransferNames.directionOf(record)
    readonly property bool receiving: direction === "receiving"
    readonly property color statusColor: _statusColor(status)
    readonly property bool refreshing: refreshTimer.running
    readonly property bool showsProgress: status === "inProgress"
                                          || (status === "completed" && record && record.fileSize > 0)
    readonly property bool showsError: status === "failed" && errorMessage !== ""
    readonly property bool showsOpen: status === "completed" && receiving && openAction !== null

    function rebuild() {
        if (!record)
            return
        status = TransferNames.statusOf(record)
        progress = record.progress
        transferredLabel = record.transferredLabel
        errorMessage = record.errorMessage
        if (status === "inProgress") {
            // The speed is sampled when read; the remaining time uses that sample.
            speedLabel = record.speedLabel()
            etaLabel = record.etaLabel()
            if (!refreshTimer.running)
                refreshTimer.start()
        } else {
            refreshTimer.stop()
        }
    }

    function _statusColor(status) {
        switch (status) {
        case "inProgress": return "#00B4D8"
        case "completed": return "#00C48C"
        case "failed": return "#FF5C6B"
        case "cancelled": return "#FFB547"
        default: return "#4A4D6A"
        }
    }

    function _statusIcon(status, direction) {
        switch (status) {
        case "inProgress": return direction === "sending" ? "upload" : "download"
        case "completed": return "check_circle"
        case "failed": return "error"
        case "cancelled": return "cancel"
        default: return "hourglass_empty"
        }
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

    onRevisionChanged: rebuild()
    onRecordChanged: rebuild()
    Component.onCompleted: rebuild()
    Component.onDestruction: refreshTimer.stop()

    implicitHeight: column.implicitHeight + 2 * 16
    radius: 14
    color: AppTheme.surfaceOf(card)
    border.width: 1
    border.color: AppTheme.borderOf(card)

    Timer {
        id: refreshTimer
        interval: 300
        repeat: true
        onTriggered: card.rebuild()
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
                    name: card.record ? card._fileIcon(card.record.fileName) : ""
                    size: 22
                    color: card.statusColor
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                ThemedText {
                    objectName: "fileName"
                    Layout.fillWidth: true
                    role: "titleMedium"
                    text: card.record ? card.record.fileName : ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Glyph {
                        objectName: "directionArrow"
                        name: card.receiving ? "arrow_downward" : "arrow_upward"
                        size: 11
                        color: card.receiving ? "#00B4D8" : "#6C63FF"
                    }
                    ThemedText {
                        objectName: "peerLine"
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
                name: card._statusIcon(card.status, card.direction)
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
                color: "#2A2D45"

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
                    Layout.fillWidth: true
                    role: "bodySmall"
                    text: card.transferredLabel + " / " + (card.record ? card.record.fileSizeLabel : "")
                }
                ThemedText {
                    objectName: "speed"
                    visible: card.status === "inProgress"
                    role: "bodySmall"
                    color: "#00B4D8"
                    text: card.speedLabel
                }
                ThemedText {
                    objectName: "eta"
                    visible: card.status === "inProgress"
                    role: "bodySmall"
                    text: "ETA: " + card.etaLabel
                }
                ThemedText {
                    objectName: "percent"
                    visible: card.status === "completed"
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
                    Layout.fillWidth: true
                    role: "bodySmall"
                    color: AppTheme.error
                    wrapMode: Text.Wrap
                    text: card.errorMessage
                }
            }
        }

        TextLinkButton {
            id: openButton
            objectName: "openButton"
            Layout.alignment: Qt.AlignRight
            visible: card.showsOpen
            text: "Open File"
            onClicked: card.openAction()
            contentItem: Row {
                spacing: 6
                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "open_in_new"
                    size: 14
                    color: openButton.foreground
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: openButton.text
                    font: openButton.font
                    color: openButton.foreground
                }
            }
        }
    }
}
