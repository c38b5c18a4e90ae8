// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// A transfer's status as a small pill: its label in its colour.
Rectangle {
    id: chip

    property int status: TransferStatus.Pending

    // The status's own label unless the screen gives another, such as a batch's "2 failed".
    property string label: StatusLook.label(status)
    readonly property color tint: StatusLook.color(status)

    implicitWidth: labelText.implicitWidth + 20
    implicitHeight: labelText.implicitHeight + 8
    radius: 20
    color: AppTheme.withAlpha(tint, 0.12)

    Text {
        id: labelText
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: chip.label
        color: chip.tint
        font.family: AppFonts.sans
        font.pixelSize: 10
        font.weight: 600
        font.letterSpacing: 0.3
    }
}
