// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// What a list shows when it has nothing: a glyph in an outlined tile, a line and a hint.
ColumnLayout {
    id: state

    property string glyph
    property string title
    property string hint
    property int titleWeight: 400

    spacing: 8

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 72
        Layout.preferredHeight: 72
        Layout.bottomMargin: 8
        radius: 20
        color: AppTheme.surfaceOf(state)
        border.width: 1
        border.color: AppTheme.borderOf(state)

        Glyph {
            anchors.centerIn: parent
            name: state.glyph
            size: 32
            color: AppTheme.mutedOf(state)
        }
    }
    Text {
        objectName: "emptyTitle"
        Accessible.name: text
        Layout.alignment: Qt.AlignHCenter
        textFormat: Text.PlainText
        text: state.title
        font.family: AppFonts.sans
        font.pixelSize: 14
        font.weight: state.titleWeight
        color: AppTheme.secondaryOf(state)
    }
    Text {
        objectName: "emptyHint"
        Accessible.name: text
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 300
        textFormat: Text.PlainText
        text: state.hint
        font.family: AppFonts.sans
        font.pixelSize: 12
        color: AppTheme.mutedOf(state)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
