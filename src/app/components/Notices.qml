// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma Singleton
import QtQuick

// The window's transient notices. Any screen calls show(); the one snack bar at the bottom of
// the window shows each notice for its duration, a newer one replacing an older one.
QtObject {
    signal shown(string text, int duration)

    function show(text, duration) {
        shown(text, duration || 2000)
    }
}
