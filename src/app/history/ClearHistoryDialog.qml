// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// Asks whether to clear the whole history. answered(true) for "Clear all"; "Cancel", Escape
// and a tap outside answer no.
ModalDialog {
    id: dialog

    signal answered(bool yes)

    property bool _answered: false

    function _answer(yes) {
        _answered = true
        answered(yes)
        close()
    }

    cornerRadius: 18
    onOpened: cancelButton.forceActiveFocus()
    onClosed: {
        if (!_answered)
            answered(false)
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: titleText.text
        Accessible.description: messageText.text
        spacing: 12

        Text {
            id: titleText
            objectName: "clearTitle"
            textFormat: Text.PlainText
            text: "Clear all history?"
            font.family: AppFonts.sans
            font.pixelSize: 16
            font.weight: 700
            color: AppTheme.text
        }
        Text {
            id: messageText
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: "This will remove all transfer records. This cannot be undone."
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
                id: cancelButton
                objectName: "cancelClearButton"
                text: "Cancel"
                foreground: AppTheme.secondaryOf(dialog)
                onClicked: dialog._answer(false)
            }
            TextLinkButton {
                objectName: "confirmClearButton"
                text: "Clear all"
                foreground: AppTheme.error
                font.weight: 600
                onClicked: dialog._answer(true)
            }
        }
    }
}
