import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// The bottom of the navigation stack for the rest of the run.
Item {
    id: screen

    // The device's own record.
    property var own

    Rectangle {
        anchors.fill: parent
        color: AppTheme.bgOf(screen)
    }

    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 12
        anchors.leftMargin: 24
        anchors.rightMargin: 12
        height: 48

        Text {
            objectName: "title"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Pebblecast"
            color: AppTheme.text
            font.family: AppFonts.sans
            font.pixelSize: 22
            font.weight: 800
            font.letterSpacing: -0.5
        }

        RoundButton {
            id: settingsButton
            objectName: "settings"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            ToolTip.visible: hovered
            ToolTip.text: "Settings"
            contentItem: Glyph {
                name: "settings"
                outlined: true
                color: AppTheme.secondaryOf(screen)
            }
        }
    }
}
