// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A framed box around one row of the settings screen; the row is its contentItem.
Control {
    id: card

    padding: 16
    background: Rectangle {
        radius: 16
        color: AppTheme.surfaceOf(card)
        border.width: 1
        border.color: AppTheme.borderOf(card)
    }
}
