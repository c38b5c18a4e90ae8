import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// One finished transfer: which way it went and with whom, the file and its size, how it ended,
// and a button that removes it at once.
Rectangle {
    id: row

    // The TransferItem shown.
    required property QtObject record
    // Runs when the remove button is pressed.
    property var removeAction

    readonly property bool sent: record && record.direction === TransferDirection.Sending
    // The word before the peer's name: which way the file went.
    readonly property string prefix: sent ? "to:  " : "from:  "
    readonly property color directionColor: sent ? AppTheme.primary : AppTheme.success

    implicitHeight: content.implicitHeight + 24
    radius: 14
    color: AppTheme.surfaceOf(row)
    border.width: 1
    border.color: AppTheme.borderOf(row)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 6
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 10
            color: AppTheme.withAlpha(row.directionColor, 0.10)

            Glyph {
                objectName: "directionGlyph"
                anchors.centerIn: parent
                name: row.sent ? "north_east" : "south_west"
                size: 18
                color: row.directionColor
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            // The word and the name in two plain texts: the peer's name is drawn as written,
            // never read as markup.
            RowLayout {
                objectName: "peerLine"
                Layout.fillWidth: true
                spacing: 0

                Text {
                    objectName: "peerPrefix"
                    textFormat: Text.PlainText
                    text: row.prefix
                    color: AppTheme.secondaryOf(row)
                    font.family: AppFonts.sans
                    font.pixelSize: 13
                    font.weight: 400
                }
                Text {
                    objectName: "peerName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: row.record ? row.record.peerName : ""
                    color: AppTheme.text
                    font.family: AppFonts.sans
                    font.pixelSize: 13
                    font.weight: 700
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Text {
                objectName: "fileLine"
                Layout.fillWidth: true
                text: row.record ? row.record.fileName + "  ·  " + row.record.fileSizeLabel : ""
                color: AppTheme.mutedOf(row)
                font.family: AppFonts.sans
                font.pixelSize: 11
                // Cut at the start: the file's own name and its size stay in view.
                elide: Text.ElideLeft
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        StatusChip {
            objectName: "statusChip"
            status: row.record ? row.record.status : TransferStatus.Pending
        }
        IconButton {
            objectName: "removeButton"
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            glyph: "delete_outline"
            glyphSize: 18
            glyphColor: AppTheme.mutedOf(row)
            tip: "Remove"
            onClicked: row.removeAction()
        }
    }
}
