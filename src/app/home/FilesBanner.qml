// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// The files waiting to be sent, above the peers: their count, or a spinner while dropped
// folders are still being read. Its close control lets the files go.
Rectangle {
    id: banner

    property bool scanning: false
    property string text
    signal closeTapped()

    implicitHeight: 48
    radius: 12
    color: AppTheme.withAlpha(AppTheme.primary, 0.10)
    border.width: 1
    border.color: AppTheme.withAlpha(AppTheme.primary, 0.30)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        spacing: 10

        Spinner {
            visible: banner.scanning
            color: AppTheme.primary
        }
        Glyph {
            visible: !banner.scanning
            name: "attach_file"
            size: 18
            color: AppTheme.primary
        }
        Text {
            objectName: "bannerText"
            Accessible.name: text
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: banner.scanning ? "Scanning dropped files…" : banner.text
            font.family: AppFonts.sans
            font.pixelSize: 12
            font.weight: 500
            color: AppTheme.text
            elide: Text.ElideRight
        }
        IconButton {
            objectName: "bannerClose"
            visible: !banner.scanning
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            glyph: "close"
            glyphSize: 18
            glyphColor: AppTheme.mutedOf(banner)
            tip: "Clear files"
            onClicked: banner.closeTapped()
        }
    }
}
