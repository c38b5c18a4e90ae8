// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One choice of a group: its glyph and label, and a check mark while it is the one chosen. A
// tap runs its action, also when it is already chosen. A change of selection animates over
// 200 ms. A screen reader hears a button, checked while it is the one chosen.
PressableBox {
    id: option

    property string glyph
    property bool selected: false
    readonly property int changeDuration: 200

    implicitHeight: 60
    // Qt Quick 6.4 reads a control's role from its type (a push button here) and, as the
    // accessibility bridge comes up, puts the button's own check state on it: the option's is put
    // back.
    Accessible.checkable: true
    Accessible.onCheckableChanged: Accessible.checkable = true
    Accessible.checked: option.selected
    Accessible.onCheckedChanged: if (Accessible.checked !== option.selected)
                                     Accessible.checked = Qt.binding(() => option.selected)
    outline: selected ? AppTheme.text : AppTheme.borderOf(option)
    outlineWidth: selected ? 1.5 : 1
    Behavior on outline { ColorAnimation { duration: option.changeDuration } }
    Behavior on outlineWidth { NumberAnimation { duration: option.changeDuration } }

    leftPadding: 18
    rightPadding: 18
    contentItem: RowLayout {
        spacing: 14

        Glyph {
            objectName: "optionGlyph"
            name: option.glyph
            size: 22
            color: option.selected ? AppTheme.text : AppTheme.secondaryOf(option)
            Behavior on color { ColorAnimation { duration: option.changeDuration } }
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: option.text
            color: AppTheme.text
            font.family: AppFonts.sans
            font.pixelSize: 16
            font.weight: option.selected ? 600 : 400
        }
        Glyph {
            objectName: "check"
            name: "check"
            size: 20
            color: AppTheme.text
            opacity: option.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: option.changeDuration } }
        }
    }
}
