// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A control's tooltip in the theme: a small card of the surface colour with an outline, its
// text in the text colour and the theme's typeface.
ToolTip {
    id: tip

    topPadding: 6
    bottomPadding: 6
    leftPadding: 10
    rightPadding: 10
    font.family: AppFonts.sans
    font.pixelSize: 12
    font.weight: 500

    contentItem: Text {
        objectName: "toolTipText"
        textFormat: Text.PlainText
        text: tip.text
        font: tip.font
        color: AppTheme.text
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        radius: 8
        color: AppTheme.surface
        border.width: 1
        border.color: AppTheme.border
    }
}
