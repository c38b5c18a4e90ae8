// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// One ready peer: its platform, name and address. A tap anywhere on it chooses it, and so do
// Space, Enter and Return while the keyboard has it. A screen reader hears it as one button that
// says all of that.
PressableBox {
    id: tile

    required property string name
    required property string ip
    required property string platform
    // Who the peer is, from ReadyPeersModel; an empty mark is not shown.
    required property string trustMark
    required property bool trustWarns
    signal tapped()

    objectName: "peerTile"
    implicitHeight: 64
    radius: 14
    focusRingInside: true
    leftPadding: 16
    rightPadding: 12
    onClicked: tile.tapped()
    Accessible.name: tile._spokenName()

    // What a screen reader says of the tile: the name, the trust mark and the address it has.
    function _spokenName() {
        let spoken = tile.name
        for (const part of [tile.trustMark, tile.ip]) {
            if (part.length > 0)
                spoken += ", " + part
        }
        return spoken
    }

    contentItem: RowLayout {
        spacing: 12

        Glyph {
            objectName: "platformGlyph"
            name: DeviceGlyphs.deviceIcon(tile.platform)
            color: AppTheme.secondaryOf(tile)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "peerName"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: tile.name
                font.family: AppFonts.sans
                font.pixelSize: 14
                font.weight: 500
                color: AppTheme.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TrustMark {
                objectName: "peerTrust"
                Layout.fillWidth: true
                text: tile.trustMark
                warns: tile.trustWarns
            }
        }
        Text {
            objectName: "peerIp"
            textFormat: Text.PlainText
            text: tile.ip
            font.family: AppFonts.mono
            font.pixelSize: 11
            color: AppTheme.mutedOf(tile)
        }
        Glyph {
            name: "arrow_forward_ios"
            size: 16
            color: AppTheme.mutedOf(tile)
        }
    }
}
