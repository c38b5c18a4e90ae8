// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One remembered device in the settings: its name, the code both ends show and when it was
// last seen, a switch for accepting its files without asking, and Forget.
Card {
    id: card

    property string name
    property string code
    property string lastSeen
    property bool autoAccept: false
    readonly property alias forgetButton: forgetButton

    signal forgetWanted()
    signal autoAcceptWanted(bool on)

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            spacing: 14

            Glyph { name: "verified_user"; outlined: true }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "rememberedName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: card.name
                    color: AppTheme.text
                    font.family: AppFonts.sans
                    font.pixelSize: 15
                    font.weight: 600
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "rememberedDetails"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: "Code " + card.code + "  ·  " + card.lastSeen
                    color: AppTheme.mutedOf(card)
                    font.family: AppFonts.sans
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            TextLinkButton {
                id: forgetButton
                objectName: "forgetButton"
                text: "Forget"
                foreground: AppTheme.error
                font.weight: 600
                onClicked: card.forgetWanted()
            }
        }
        SwitchOption {
            objectName: "autoAcceptSwitch"
            Layout.fillWidth: true
            text: "Accept files automatically"
            hint: "Its files are received without asking, when they fit."
            on: card.autoAccept
            onClicked: card.autoAcceptWanted(!card.autoAccept)
        }
    }
}
