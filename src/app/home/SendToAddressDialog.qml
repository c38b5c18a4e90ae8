// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// Asks for the address of a receiver that broadcasts cannot reach: an IP address or a host
// name, and a port when it is not the usual one. chosen(device) once the address is found (the
// peer heard there, when there is one); the dialog stays open with the reason when it is not.
// Enter in a field continues; Escape, a tap outside and "Cancel" close it.
ModalDialog {
    id: dialog

    // The peers heard, as the home screen reads them.
    property PeerSource peers

    signal chosen(var device)

    function _continue() {
        if (hostField.text.trim().length === 0 || target.looking)
            return
        error.text = ""
        target.find(hostField.text, portField.text)
    }

    onOpened: hostField.forceActiveFocus(Qt.TabFocusReason)

    AddressTarget {
        id: target
        peers: dialog.peers
        onFound: device => {
            dialog.settled = true
            dialog.chosen(device)
            dialog.close()
        }
        onFailed: message => error.text = message
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: titleText.text
        Accessible.description: messageText.text
        spacing: 12

        Text {
            id: titleText
            objectName: "addressTitle"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            text: "Send to an address"
            font.family: AppFonts.sans
            font.pixelSize: 17
            font.weight: 700
            color: AppTheme.text
        }
        Text {
            id: messageText
            Accessible.name: text
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: "For networks where devices cannot see each other, such as guest Wi-Fi or a VPN."
            font.family: AppFonts.sans
            font.pixelSize: 13
            color: AppTheme.secondaryOf(dialog)
            wrapMode: Text.Wrap
        }
        ThemedTextField {
            id: hostField
            objectName: "hostField"
            Layout.fillWidth: true
            label: "IP address or host name"
            Keys.onReturnPressed: dialog._continue()
            Keys.onEnterPressed: dialog._continue()
        }
        ThemedTextField {
            id: portField
            objectName: "portField"
            Layout.fillWidth: true
            label: "Port"
            placeholderText: String(TransferProtocol.port)
            inputMethodHints: Qt.ImhDigitsOnly
            Keys.onReturnPressed: dialog._continue()
            Keys.onEnterPressed: dialog._continue()
        }
        Text {
            id: error
            objectName: "addressError"
            Accessible.role: Accessible.AlertMessage
            Layout.fillWidth: true
            visible: text.length > 0
            font.family: AppFonts.sans
            font.pixelSize: 12
            color: AppTheme.error
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 4
            spacing: 4

            TextLinkButton {
                objectName: "cancelAddress"
                text: "Cancel"
                onClicked: dialog.close()
            }
            TextLinkButton {
                objectName: "continueAddress"
                text: target.looking ? "Looking up…" : "Continue"
                font.weight: 600
                enabled: hostField.text.trim().length > 0 && !target.looking
                onClicked: dialog._continue()
            }
        }
    }
}
