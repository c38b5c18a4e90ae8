// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A rounded box of the surface colour that acts as one button: a tap anywhere on it, or Space,
// Enter or Return while the keyboard has it, runs its action. Tab reaches it, and the focus
// ring shows when it has the keyboard.
AbstractButton {
    id: box

    property real radius: 16
    property color outline: AppTheme.borderOf(box)
    property real outlineWidth: 1
    // For a box that fills the width of a clipping list.
    property bool focusRingInside: false

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: box.clicked()
    Keys.onEnterPressed: box.clicked()
    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
    Accessible.onPressAction: if (box.enabled) box.clicked()

    background: Rectangle {
        radius: box.radius
        color: AppTheme.surfaceOf(box)
        border.color: box.outline
        border.width: box.outlineWidth

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.text
            opacity: box.down ? 0.08 : (box.hovered ? 0.04 : 0)
        }
    }

    FocusRing {
        cornerRadius: box.radius
        inside: box.focusRingInside
    }
}
