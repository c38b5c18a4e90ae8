// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// What the empty drop zone says: how to add files, or, while files are dragged over it, that
// they can be let go.
ColumnLayout {
    id: zone

    property bool dragging: false

    spacing: 8

    Glyph {
        objectName: "emptyGlyph"
        Layout.alignment: Qt.AlignHCenter
        name: zone.dragging ? "file_download" : "add"
        size: 48
        color: zone.dragging ? AppTheme.primary : AppTheme.mutedOf(zone)
    }
    Text {
        objectName: "emptyTitle"
        Accessible.name: text
        Layout.alignment: Qt.AlignHCenter
        textFormat: Text.PlainText
        text: zone.dragging ? "Drop files here" : "Tap to select files"
        font.family: AppFonts.sans
        font.pixelSize: 15
        font.weight: 500
        color: zone.dragging ? AppTheme.primary : AppTheme.secondaryOf(zone)
    }
    Text {
        objectName: "emptyHint"
        Accessible.name: text
        Layout.alignment: Qt.AlignHCenter
        textFormat: Text.PlainText
        text: zone.dragging ? "Release to add" : "Tap or drag & drop files here"
        font.family: AppFonts.sans
        font.pixelSize: 12
        color: AppTheme.mutedOf(zone)
    }
}
