import QtQuick
import Pebblecast

// The ring drawn around the control that the keyboard has reached, in the primary colour. It
// sits just outside its parent and follows the parent's corner radius. It shows the control's
// visualFocus (set only for focus that came from the keyboard); an item that is not a control
// says when it is shown.
Rectangle {
    objectName: "focusRing"

    property Item control: parent
    property bool shown: control ? control.visualFocus === true : false
    property real cornerRadius: 0

    anchors.fill: parent
    anchors.margins: -3
    z: 10
    radius: cornerRadius + 3
    color: "transparent"
    border.width: 2
    border.color: AppTheme.primary
    visible: shown
}
