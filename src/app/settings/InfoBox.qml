// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// A framed box with a label and below it a value in the monospaced family, cut to one line.
Rectangle {
    id: box

    property string label
    property string value

    implicitHeight: column.implicitHeight + 28
    radius: 16
    color: AppTheme.surfaceOf(box)
    border.width: 1
    border.color: AppTheme.borderOf(box)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 4

        Text {
            Accessible.ignored: true
            textFormat: Text.PlainText
            text: box.label
            color: AppTheme.secondaryOf(box)
            font.family: AppFonts.sans
            font.pixelSize: 13
            font.weight: 500
        }
        Text {
            objectName: "value"
            Accessible.name: box.label + " " + box.value
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: box.value
            color: AppTheme.text
            font.family: AppFonts.mono
            font.pixelSize: 14
            font.weight: 600
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
