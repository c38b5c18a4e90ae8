// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Pebblecast

// What the program is: its logo with a soft orange glow, name and version, one sentence on
// what it does, the three traits that set it apart and the credits.
Rectangle {
    id: about

    implicitHeight: column.implicitHeight + 48
    radius: 16
    color: AppTheme.surfaceOf(about)
    border.width: 1
    border.color: AppTheme.borderOf(about)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 80
            Layout.preferredHeight: 80

            RectangularGlow {
                anchors.fill: logo
                glowRadius: 12
                spread: 0.1
                cornerRadius: 20 + glowRadius
                color: AppTheme.withAlpha(AppTheme.orange, 0.30)
            }
            Image {
                id: logo
                objectName: "logo"
                anchors.fill: parent
                source: "../assets/images/logo orange.png"
                sourceSize.width: 160
                sourceSize.height: 160
                smooth: true
                mipmap: true
            }
        }
        Text {
            Accessible.role: Accessible.Heading
            Accessible.name: text
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.PlainText
            text: "Pebblecast"
            color: AppTheme.text
            font.family: AppFonts.sans
            font.pixelSize: 22
            font.weight: 800
            font.letterSpacing: 0.3
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: version.implicitWidth + 24
            implicitHeight: version.implicitHeight + 8
            radius: height / 2
            color: AppTheme.withAlpha(AppTheme.primary, 0.12)
            border.width: 1
            border.color: AppTheme.withAlpha(AppTheme.primary, 0.30)

            Text {
                id: version
                objectName: "version"
                Accessible.name: text
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: "Version " + Qt.application.version
                color: AppTheme.primary
                font.family: AppFonts.sans
                font.pixelSize: 12
                font.weight: 600
                font.letterSpacing: 0.5
            }
        }
        ThemedDivider { Layout.fillWidth: true }
        Text {
            Accessible.name: text
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: "Fast, offline LAN file sharing for Android & Windows. No internet. No cloud. No accounts."
            color: AppTheme.secondaryOf(about)
            font.family: AppFonts.sans
            font.pixelSize: 13
            lineHeight: 1.6
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Flow {
            objectName: "techPills"
            Layout.fillWidth: true
            Layout.preferredHeight: childrenRect.height
            spacing: 8
            // Flow has no centring of its own: each line is pushed right by half of its spare
            // width when the pills fit on one line.
            leftPadding: Math.max(0, (width - pillsWidth) / 2)
            readonly property real pillsWidth: tcp.implicitWidth + lan.implicitWidth
                                               + cache.implicitWidth + 2 * spacing

            TechPill { id: tcp; glyph: "wifi"; label: "TCP + UDP"; tint: AppTheme.accent }
            TechPill { id: lan; glyph: "lock_open"; label: "LAN Only"; tint: AppTheme.success }
            TechPill { id: cache; glyph: "bolt"; label: "Zero Cache"; tint: AppTheme.orange }
        }
        ThemedDivider { Layout.fillWidth: true }
        Text {
            objectName: "credits"
            Accessible.name: text
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: "Pebblecast · set in Poppins (SIL Open Font Licence)"
            color: AppTheme.mutedOf(about)
            font.family: AppFonts.sans
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
