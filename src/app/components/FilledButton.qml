// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// The raised button of the theme: white label on the primary colour, no elevation.
Button {
    id: button

    readonly property var style: AppTheme.current.filledButton

    leftPadding: style.horizontalPadding
    rightPadding: style.horizontalPadding
    topPadding: style.verticalPadding
    bottomPadding: style.verticalPadding
    font.family: AppFonts.sans
    font.pixelSize: style.label.size
    font.weight: style.label.weight
    font.letterSpacing: style.label.letterSpacing
    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: AppTheme.colorOf(button.style.foreground)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: button.style.radius
        color: AppTheme.colorOf(button.style.background)
        opacity: button.enabled ? (button.down ? 0.85 : 1) : 0.4
    }
}
