// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// Asks before sending to a peer that is not the remembered device its name says. The title is
// the warning ("This is not the Studio Laptop you know"); answered(true) only for "Send
// Anyway". The keyboard starts on "Don't Send", the safe answer, and Escape and a tap outside
// answer no as well. Once the dialog closes the keyboard goes back where it was, unless that is
// gone from view (the send began, and the cancel button took it).
ModalDialog {
    id: dialog

    property string warning

    signal answered(bool yes)

    // Where the keyboard was before the dialog took it. A dialog asked for with the keys shows
    // its focus ring at once, one asked for with a tap does not.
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
        if (_focusBefore && _focusBefore.visible)
            _focusBefore.forceActiveFocus(_focusReason)
        if (!settled)
            answered(false)
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            spacing: 10

            Glyph {
                name: "warning_amber"
                color: AppTheme.error
            }
            Text {
                objectName: "warningTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: dialog.warning
                font.family: AppFonts.sans
                font.pixelSize: 17
                font.weight: 700
                color: AppTheme.error
                wrapMode: Text.Wrap
            }
        }
        Text {
            Layout.fillWidth: true
            objectName: "warningMessage"
            textFormat: Text.PlainText
            text: "It goes by the name of a device you have exchanged files with, but it cannot "
                  + "prove to be that device. Anyone on this network could be behind it. Send "
                  + "only if you know why it changed."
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
                objectName: "dontSendButton"
                text: "Don't Send"
                font.weight: 600
                onClicked: dialog._answer(false)
            }
            TextLinkButton {
                objectName: "sendAnywayButton"
                text: "Send Anyway"
                foreground: AppTheme.error
                onClicked: dialog._answer(true)
            }
        }
    }
}
