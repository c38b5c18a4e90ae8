import QtQuick
import QtQuick.Layouts
import Pebblecast

// The batch on its way: "Sending Files" with a spinner while it runs, "Transfer Complete" with
// a green check once every file has ended (whatever the outcome), and one card per file. Each
// card follows its own record; the list only grows or shrinks when records come or go.
ColumnLayout {
    id: view

    // SendBatchModel.
    required property var batch
    property bool sending: false

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        ThemedText {
            objectName: "progressTitle"
            role: "titleMedium"
            text: view.batch.allDone ? "Transfer Complete" : "Sending Files"
        }
        Spinner {
            objectName: "progressSpinner"
            visible: view.sending && !view.batch.allDone
            implicitWidth: 14
            implicitHeight: 14
            color: AppTheme.primary
        }
        Glyph {
            objectName: "completeCheck"
            visible: view.batch.allDone
            name: "check_circle"
            size: 18
            color: AppTheme.statusCompleted
        }
        Item { Layout.fillWidth: true }
    }

    ListView {
        objectName: "cards"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 10
        model: view.batch

        delegate: TransferCard {
            width: ListView.view.width
        }
    }
}
