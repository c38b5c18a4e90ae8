import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// The finished transfers, both ways, newest first as the transfer service keeps them. The list
// follows the service: a transfer that ends while the screen is open joins it, and a removal
// shows at once. Single records go without asking; clearing everything asks first.
Item {
    id: screen

    // FileTransferService, or in tests any object with transfers, changed(), removeTransfer()
    // and clearAll().
    property QtObject transferService: FileTransferService

    readonly property alias entries: entries

    function _confirmClearAll(service) {
        const dialog = clearDialog.createObject(Overlay.overlay)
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

    focus: true

    HistoryModel {
        id: entries
        source: screen.transferService
    }

    Component {
        id: clearDialog
        ClearHistoryDialog {}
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
            glyph: "arrow_back"
            glyphColor: AppTheme.text
            onClicked: screen.goBack()
        }
        Text {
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
            width: ListView.view.width
            removeAction: () => screen.transferService.removeTransfer(record.id)
        }
    }

    EmptyHistory {
        objectName: "emptyHistory"
        anchors.centerIn: parent
        visible: entries.count === 0
    }
}
