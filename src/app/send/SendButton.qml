// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// The send screen's main action while files are being chosen: a pill in the text colour with
// the send glyph and the label; drawn faint, and ignoring taps, while there is nothing to send.
Button {
    id: button

    implicitHeight: 52
    font.family: AppFonts.sans
    font.pixelSize: 15
    font.weight: 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
    Accessible.onPressAction: if (enabled) clicked()

    readonly property color foreground: enabled ? AppTheme.bgOf(button) : AppTheme.mutedOf(button)

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "send"
                size: 20
                color: button.foreground
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            Text {
                objectName: "sendLabel"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: button.text
                font: button.font
                color: button.foreground
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: button.enabled ? AppTheme.text : AppTheme.borderOf(button)
        opacity: button.down ? 0.85 : 1
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    FocusRing {
        shown: button.visualFocus
        cornerRadius: button.height / 2
    }
}
