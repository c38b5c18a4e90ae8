import QtQuick
import Pebblecast

// The ring around the control that has the keyboard focus, in the primary colour. A control
// puts one inside itself and says when it is shown (for a control: its visualFocus, which is
// set only for focus that came from the keyboard).
Rectangle {
    property bool shown: false
    property real cornerRadius: 10

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.width: 2
    border.color: AppTheme.primary
    visible: shown
}
