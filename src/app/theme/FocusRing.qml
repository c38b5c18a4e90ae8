// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// The ring drawn around the control that the keyboard has reached, in the primary colour. It
// sits just outside its parent and follows the parent's corner radius; a control that fills the
// width of a clipping list draws it on its own edge instead, where the list cannot cut it off. It shows the control's
// visualFocus (set only for focus that came from the keyboard); an item that is not a control
// says when it is shown.
Rectangle {
    objectName: "focusRing"

    property Item control: parent
    property bool shown: control ? control.visualFocus === true : false // qmllint disable type
    property real cornerRadius: 0
    property bool inside: false
    readonly property real offset: inside ? 0 : 3

    anchors.fill: parent
    anchors.margins: -offset
    z: 10
    radius: cornerRadius + offset
    color: "transparent"
    border.width: 2
    border.color: AppTheme.primary
    visible: shown
}
