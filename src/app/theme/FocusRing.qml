import QtQuick
import Pebblecast

// The ring drawn around the control that the keyboard has reached, in the primary colour. It
// sits just outside its parent and follows the parent's corner radius.
Rectangle {
    // The control whose keyboard focus the ring shows.
    property Item control: parent
    property real controlRadius: 0

    anchors.fill: parent
    anchors.margins: -3
    z: 10
    radius: controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: AppTheme.primary
    visible: control.visualFocus
}
