// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One file of an opened batch in the history: the name it was saved under, its size, how it
// ended and, for a file that failed or was cancelled, the reason given.
ColumnLayout {
    id: file

    // The TransferItem shown.
    property TransferItem record

    readonly property int status: record ? record.status : TransferStatus.Pending // qmllint disable type
    readonly property bool ended: status === TransferStatus.Failed
                                  || status === TransferStatus.Cancelled

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "batchFileName"
            Accessible.name: text
            Layout.fillWidth: true
            text: file.record ? file.record.savedName : ""
            color: AppTheme.text
            font.family: AppFonts.sans
            font.pixelSize: 12
            // Cut at the start: a name with folders keeps the file's own name in view.
            elide: Text.ElideLeft
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            objectName: "fileSize"
            Accessible.name: text
            text: file.record ? file.record.fileSizeLabel : ""
            color: AppTheme.mutedOf(file)
            font.family: AppFonts.sans
            font.pixelSize: 11
            textFormat: Text.PlainText
        }
        StatusChip {
            objectName: "fileStatus"
            status: file.status
        }
    }
    Text {
        objectName: "reason"
        Accessible.name: text
        Layout.fillWidth: true
        visible: file.ended && text !== ""
        text: file.record ? file.record.errorMessage : ""
        color: file.status === TransferStatus.Failed ? AppTheme.error : AppTheme.statusCancelled
        font.family: AppFonts.sans
        font.pixelSize: 11
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
