// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// A setting that is on or off: its label, a line that says what it does, and a switch at the
// right end. A tap anywhere on it, or Space, Enter or Return while the keyboard has it, runs its
// action; the switch shows what the store holds, and slides over 200 ms when that changes.
PressableBox {
    id: option

    property bool on: false
    property string hint
    readonly property int changeDuration: 200

    implicitHeight: Math.max(64, content.implicitHeight + topPadding + bottomPadding)
    topPadding: 12
    bottomPadding: 12
    leftPadding: 18
    rightPadding: 18
    // Qt Quick 6.4 reads a control's role from its type (a push button here) and, as the
    // accessibility bridge comes up, puts the button's own check state on it: the switch's is put
    // back.
    Accessible.checkable: true
    Accessible.onCheckableChanged: Accessible.checkable = true
    Accessible.checked: option.on
    Accessible.onCheckedChanged: if (Accessible.checked !== option.on)
                                     Accessible.checked = Qt.binding(() => option.on)
    Accessible.description: option.hint

    contentItem: RowLayout {
        id: content
        spacing: 14

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: option.text
                color: AppTheme.text
                font.family: AppFonts.sans
                font.pixelSize: 15
                font.weight: 600
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: option.hint
                color: AppTheme.mutedOf(option)
                font.family: AppFonts.sans
                font.pixelSize: 13
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
        Rectangle {
            objectName: "switchTrack"
            implicitWidth: 44
            implicitHeight: 24
            radius: height / 2
            color: option.on ? AppTheme.primary : AppTheme.bgOf(option)
            border.width: option.on ? 0 : 1
            border.color: AppTheme.borderOf(option)
            Behavior on color { ColorAnimation { duration: option.changeDuration } }

            Rectangle {
                width: 18
                height: 18
                radius: 9
                anchors.verticalCenter: parent.verticalCenter
                x: option.on ? parent.width - width - 3 : 3
                color: option.on ? AppTheme.white : AppTheme.mutedOf(option)
                Behavior on x { NumberAnimation { duration: option.changeDuration } }
                Behavior on color { ColorAnimation { duration: option.changeDuration } }
            }
        }
    }
}
