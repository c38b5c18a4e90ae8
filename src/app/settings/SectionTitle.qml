// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// The heading of one section of the settings screen.
Text {
    id: title

    textFormat: Text.PlainText
    Accessible.role: Accessible.Heading
    Accessible.name: text
    color: AppTheme.text
    font.family: AppFonts.sans
    font.pixelSize: 19
    font.weight: 700
}
