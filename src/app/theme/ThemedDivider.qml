// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// A divider: a line of the border colour.
Rectangle {
    implicitHeight: AppTheme.current.divider.thickness
    color: AppTheme.colorOf(AppTheme.current.divider.color)
}
