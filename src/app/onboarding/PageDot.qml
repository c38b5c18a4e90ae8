// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// One of the onboarding's page dots: a long bar for the current page, a short faint one for
// the others.
Rectangle {
    property bool current: false

    width: current ? 22 : 7
    Accessible.ignored: true
    height: 7
    radius: 4
    color: current ? AppTheme.primary : AppTheme.withAlpha(AppTheme.primary, 0.25)

    Behavior on width {
        NumberAnimation { duration: 280; easing.type: Easing.InOutCubic }
    }
    Behavior on color {
        ColorAnimation { duration: 280; easing.type: Easing.InOutCubic }
    }
}
