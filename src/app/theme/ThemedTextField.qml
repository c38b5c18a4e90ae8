// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A text input field of the theme: filled, outlined with a rounded border that turns into a
// thicker primary line while focused, and a label that floats above the text once there is
// text or focus. A screen reader names it by that label.
TextField {
    id: field

    property string label
    readonly property var style: AppTheme.current.textField
    readonly property var inputStyle: AppTheme.current.textTheme[style.input]
    readonly property bool floating: activeFocus || text.length > 0

    leftPadding: 16
    rightPadding: 16
    topPadding: label.length > 0 ? 26 : 16
    bottomPadding: label.length > 0 ? 10 : 16
    color: AppTheme.colorOf(inputStyle.color)
    font.family: AppFonts.sans
    font.pixelSize: inputStyle.size
    font.weight: inputStyle.weight
    placeholderTextColor: label.length > 0 && !floating ? "transparent" : AppTheme.colorOf(style.hint)
    selectionColor: AppTheme.primary
    selectedTextColor: AppTheme.white
    horizontalAlignment: TextInput.AlignLeft
    Accessible.name: label.length > 0 ? label : placeholderText

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 56
        radius: field.style.radius
        color: AppTheme.colorOf(field.style.fill)
        border.width: field.activeFocus ? field.style.focusedOutlineWidth : field.style.outlineWidth
        border.color: AppTheme.colorOf(field.activeFocus ? field.style.focusedOutline : field.style.outline)

        Text {
            visible: field.label.length > 0
            Accessible.ignored: true
            x: field.leftPadding
            y: field.floating ? 8 : (parent.height - height) / 2
            textFormat: Text.PlainText
            text: field.label
            color: AppTheme.colorOf(field.style.label)
            font.family: AppFonts.sans
            font.pixelSize: field.floating ? 11 : field.inputStyle.size
            Behavior on y { NumberAnimation { duration: 150 } }
        }
    }
}
