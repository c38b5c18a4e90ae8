import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// Asks whether to stop a receive. answered(true) for "Cancel Transfer"; "Continue Receiving"
// and a tap outside answer no.
Popup {
    id: dialog

    signal answered(bool yes)

    property bool _answered: false

    function _answer(yes) {
        _answered = true
        answered(yes)
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 400)
    modal: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: 24
    onClosed: {
        if (!_answered)
            answered(false)
        destroy()
    }

    background: Rectangle {
        radius: 20
        color: AppTheme.surfaceOf(dialog)
    }

    contentItem: ColumnLayout {
        spacing: 12

        Text {
            objectName: "cancelTitle"
            text: "Cancel Transfer?"
            font.family: AppFonts.sans
            font.pixelSize: 17
            font.weight: 700
            color: AppTheme.text
        }
        Text {
            Layout.fillWidth: true
            text: "The partially received file will be deleted."
            font.family: AppFonts.sans
            font.pixelSize: 13
            color: AppTheme.secondaryOf(dialog)
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            spacing: 4

            TextLinkButton {
                objectName: "continueButton"
                text: "Continue Receiving"
                onClicked: dialog._answer(false)
            }
            TextLinkButton {
                objectName: "confirmCancelButton"
                text: "Cancel Transfer"
                foreground: AppTheme.error
                font.weight: 600
                onClicked: dialog._answer(true)
            }
        }
    }
}
