// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// The root of the user interface: the stack of screens on the theme's background, opening on
// the splash screen. The theme follows the settings (AppTheme).
Item {
    id: app

    anchors.fill: parent
    // The keyboard goes to the screen on top, and back to it when a dialog closes.
    focus: true

    Rectangle {
        anchors.fill: parent
        color: AppTheme.bgOf(app)
    }

    NavigationStack {
        id: stack
        anchors.fill: parent
        initialItem: splash
    }

    Component {
        id: splash
        SplashScreen {
            startup: Startup
        }
    }

    // Above the bottom bar or main button that every screen keeps at the bottom.
    SnackBar {
        id: snackBar
        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 84
    }

    Connections {
        target: Notices
        function onShown(text, duration) { snackBar.show(text, duration) }
    }
}
