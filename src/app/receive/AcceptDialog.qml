// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// Asks whether to receive the files of one incoming request. Only its two buttons close it,
// and decided() tells the answer to whoever asked; the dialog itself settles nothing. The
// keyboard starts on Accept: Enter or Return presses the button that has it, Tab moves
// between the two, and Escape declines, the safe answer. The dialog comes up by itself, so
// the focus ring waits for the first Tab. For a verified sender a checkbox offers to accept its
// next batches without asking; it counts only with Accept. A screen reader says, as it opens,
// the title and every fact shown: the sender, who the device is, the count and size, the folder,
// the space and the question.
ModalDialog {
    id: dialog

    // The IncomingRequest asked about.
    property IncomingRequest request
    // Says that the batch does not fit in the save folder; empty when it fits.
    property string spaceNote
    // The folder an accepted batch goes to.
    property string saveFolder
    // Who the sender is, as IncomingRequestFlow.trustNote says; empty when it cannot be told.
    property string trustNote
    // The sender is not the remembered device its name says: trustNote warns.
    property bool trustWarning: false
    // The sender is verified: its next batches may be accepted without asking.
    property bool mayAcceptAutomatically: false
    // The first files of the batch, and a line for the others.
    readonly property var files: RequestFiles.of(request)
    readonly property string moreFiles: RequestFiles.moreText(request)
    readonly property int fileCount: request ? request.fileCount : 0 // qmllint disable type
    readonly property string title: fileCount === 1
                                    ? "Incoming File"
                                    : "Incoming Files (" + CountFormat.format(fileCount) + ")"
    readonly property int folderCount: request ? request.folderCount : 0 // qmllint disable type
    readonly property string summary: CountFormat.format(fileCount) + " "
                                      + (fileCount === 1 ? "file" : "files")
                                      + (folderCount === 0 ? ""
                                         : " in " + CountFormat.format(folderCount)
                                           + (folderCount === 1 ? " folder" : " folders"))
                                      + "  ·  " + _fmtBytes(request ? request.totalSize : 0)
    readonly property string question: "Do you want to receive "
                                       + (fileCount === 1 ? "this file" : "these files") + "?"

    // fromNowOn: accept the sender's next batches without asking.
    signal decided(bool accepted, bool fromNowOn)

    function _fmtBytes(bytes) { return ByteFormat.format(bytes) }

    function _answer(accepted) {
        settled = true
        decided(accepted, accepted && autoAcceptBox.checked)
        close()
    }

    closePolicy: Popup.NoAutoClose
    onOpened: acceptButton.forceActiveFocus(Qt.OtherFocusReason)

    // What a screen reader says as the dialog opens: every fact shown, then the question.
    function _spokenFacts() {
        let spoken = ""
        for (const row of [fromRow, trustRow, totalRow, saveFolderRow, spaceRow]) {
            if (row.visible)
                spoken += row.spoken + ". "
        }
        return spoken + dialog.question
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        Accessible.description: dialog._spokenFacts()
        spacing: 14
        Keys.onEscapePressed: dialog._answer(false)

        RowLayout {
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 12
                color: AppTheme.withAlpha(AppTheme.primary, 0.12)

                Glyph {
                    anchors.centerIn: parent
                    name: "file_download"
                    color: AppTheme.primary
                }
            }
            Text {
                objectName: "dialogTitle"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: dialog.title
                font.family: AppFonts.sans
                font.pixelSize: 17
                font.weight: 700
                color: AppTheme.text
            }
        }

        InfoRow {
            id: fromRow
            objectName: "fromRow"
            Layout.fillWidth: true
            glyph: "person"
            label: "From"
            value: dialog.request ? dialog.request.senderName : ""
        }
        InfoRow {
            id: trustRow
            objectName: "trustRow"
            Layout.fillWidth: true
            visible: dialog.trustNote.length > 0
            glyph: dialog.trustWarning ? "warning_amber" : "devices"
            label: "Device"
            value: dialog.trustNote
            glyphColor: dialog.trustWarning ? AppTheme.error : AppTheme.secondaryOf(dialog)
            valueColor: dialog.trustWarning ? AppTheme.error : AppTheme.text
        }
        InfoRow {
            id: totalRow
            objectName: "totalRow"
            Layout.fillWidth: true
            glyph: "data_usage"
            label: "Total"
            value: dialog.summary
        }
        InfoRow {
            id: saveFolderRow
            objectName: "saveFolderRow"
            Layout.fillWidth: true
            visible: dialog.saveFolder.length > 0
            glyph: "folder"
            label: "Save to"
            value: LocalPaths.shortened(dialog.saveFolder)
        }

        ListView {
            objectName: "fileList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 160)
            clip: true
            spacing: 6
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.files
            ScrollBar.vertical: ScrollBar {}

            delegate: RowLayout {
                required property var modelData

                width: ListView.view.width
                spacing: 8

                Glyph {
                    name: "insert_drive_file"
                    size: 14
                    color: AppTheme.primary
                }
                Text {
                    objectName: "fileName"
                    Accessible.name: text
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: parent.modelData.name
                    font.family: AppFonts.sans
                    font.pixelSize: 12
                    color: AppTheme.text
                    // A name with folders keeps its end, the file's own name, in view.
                    elide: Text.ElideLeft
                    maximumLineCount: 1
                }
                Text {
                    Accessible.name: text
                    textFormat: Text.PlainText
                    text: ByteFormat.format(parent.modelData.size)
                    font.family: AppFonts.sans
                    font.pixelSize: 11
                    color: AppTheme.mutedOf(this)
                }
            }
        }

        Text {
            objectName: "moreFiles"
            Accessible.name: text
            Layout.fillWidth: true
            // Under the names, as far below the last one as the names are apart.
            Layout.leftMargin: 22
            Layout.topMargin: -8
            visible: text.length > 0
            textFormat: Text.PlainText
            text: dialog.moreFiles
            font.family: AppFonts.sans
            font.pixelSize: 12
            color: AppTheme.mutedOf(dialog)
        }

        InfoRow {
            id: spaceRow
            objectName: "spaceRow"
            Layout.fillWidth: true
            visible: dialog.spaceNote.length > 0
            glyph: "warning_amber"
            label: "Space"
            value: dialog.spaceNote
            glyphColor: AppTheme.error
            valueColor: AppTheme.error
        }

        ThemedDivider {
            Layout.fillWidth: true
        }

        Text {
            objectName: "question"
            Accessible.name: text
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: dialog.question
            font.family: AppFonts.sans
            font.pixelSize: 13
            color: AppTheme.secondaryOf(dialog)
            wrapMode: Text.Wrap
        }

        CheckBox {
            id: autoAcceptBox
            objectName: "autoAcceptBox"
            Layout.fillWidth: true
            visible: dialog.mayAcceptAutomatically
            text: "Accept files automatically"
            font.family: AppFonts.sans
            font.pixelSize: 13
            padding: 4
            Keys.onReturnPressed: toggle()
            Keys.onEnterPressed: toggle()
            indicator: Rectangle {
                x: autoAcceptBox.leftPadding
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 18
                implicitHeight: 18
                radius: 5
                color: autoAcceptBox.checked ? AppTheme.primary : "transparent"
                border.width: autoAcceptBox.checked ? 0 : 1.5
                border.color: AppTheme.borderOf(dialog)

                Glyph {
                    anchors.centerIn: parent
                    visible: autoAcceptBox.checked
                    name: "check"
                    size: 14
                    color: AppTheme.white
                }
            }
            contentItem: Text {
                leftPadding: autoAcceptBox.indicator.width + 10
                textFormat: Text.PlainText
                text: autoAcceptBox.text
                font: autoAcceptBox.font
                color: AppTheme.text
                verticalAlignment: Text.AlignVCenter
            }

            FocusRing { cornerRadius: 8 }
        }

        Button {
            id: declineButton
            objectName: "declineButton"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: "Decline"
            font.family: AppFonts.sans
            font.pixelSize: 14
            font.weight: 600
            topPadding: 14
            bottomPadding: 14
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
            Accessible.onPressAction: clicked()
            onClicked: dialog._answer(false)
            contentItem: Text {
                textFormat: Text.PlainText
                text: declineButton.text
                font: declineButton.font
                color: AppTheme.error
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 12
                color: declineButton.down ? AppTheme.withAlpha(AppTheme.error, 0.08) : "transparent"
                border.width: 1
                border.color: AppTheme.borderOf(dialog)
            }

            FocusRing { cornerRadius: 12 }
        }

        Button {
            id: acceptButton
            objectName: "acceptButton"
            Layout.fillWidth: true
            text: "Accept"
            font.family: AppFonts.sans
            font.pixelSize: 15
            font.weight: 700
            topPadding: 14
            bottomPadding: 14
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
            Accessible.onPressAction: clicked()
            onClicked: dialog._answer(true)
            contentItem: Text {
                textFormat: Text.PlainText
                text: acceptButton.text
                font: acceptButton.font
                color: AppTheme.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 12
                color: AppTheme.primary
                opacity: acceptButton.down ? 0.85 : 1
            }

            FocusRing { cornerRadius: 12 }
        }
    }
}
