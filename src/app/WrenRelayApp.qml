import QtQuick
import Pebblecast

// The root of the user interface: the stack of screens on the theme's background, opening on
// the splash screen. The theme follows the settings (AppTheme).
Item {
    id: app

    anchors.fill: parent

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
            startup: AppStartup
        }
    }
}
