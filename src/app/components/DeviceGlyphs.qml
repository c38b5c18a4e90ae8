// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma Singleton
import QtQuick

// The glyph that stands for a peer's platform.
QtObject {
    function deviceIcon(platform) {
        switch ((platform || "").toLowerCase()) {
        case "android": return "phone_android"
        case "ios": return "phone_iphone"
        case "windows": return "desktop_windows"
        case "macos": return "laptop_mac"
        case "linux": return "computer"
        default: return "devices"
        }
    }
}
