// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// Asks whether to stop a transfer (a receive unless the screen says otherwise).
// answered(true) for "Cancel Transfer"; the button that keeps it going, Escape and a tap
// outside answer no.
ModalDialog {
    id: dialog

    property string message: "The partially received file will be deleted."
    property string keepText: "Continue Receiving"

    signal answered(bool yes)


    // Where the keyboard was before the dialog took it; it goes back there on close. A dialog
    // asked for with the keys shows its focus ring at once, one asked for with a tap does not.
    property Item _focusBefore: null
    property int _focusReason: Qt.OtherFocusReason

    function _answer(yes) {
        settled = true
        answered(yes)
        close()
    }

    onAboutToShow: {
        _focusBefore = parent ? parent.Window.activeFocusItem : null
        _focusReason = _focusBefore && _focusBefore.visualFocus === true ? Qt.TabFocusReason // qmllint disable type
                                                                         : Qt.OtherFocusReason
    }
    onOpened: keepButton.forceActiveFocus(_focusReason)
    onClosed: {
        if (_focusBefore)
            _focusBefore.forceActiveFocus(_focusReason)
        if (!settled)
            answered(false)
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: titleText.text
        Accessible.description: dialog.message
        spacing: 12

        Text {
            id: titleText
            objectName: "cancelTitle"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            text: "Cancel Transfer?"
            font.family: AppFonts.sans
            font.pixelSize: 17
            font.weight: 700
            color: AppTheme.text
        }
        Text {
            Accessible.name: text
            Layout.fillWidth: true
            objectName: "cancelMessage"
            textFormat: Text.PlainText
            text: dialog.message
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
                id: keepButton
                objectName: "continueButton"
                text: dialog.keepText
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
