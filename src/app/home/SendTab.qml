// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// The home screen's Send tab: the files waiting to be sent, the peers ready to receive them,
// and a way to name a receiver by its address when broadcasts do not reach it.
Item {
    id: tab

    // ReadyPeersModel.
    property var peers
    property bool bannerShown: false
    property string bannerText
    property bool scanning: false
    property bool refreshing: false

    signal refreshRequested()
    signal peerTapped(var device)
    signal bannerClosed()
    signal addressWanted()

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 16

        FilesBanner {
            objectName: "filesBanner"
            Layout.fillWidth: true
            visible: tab.bannerShown
            scanning: tab.scanning
            text: tab.bannerText
            onCloseTapped: tab.bannerClosed()
        }

        // The heading row is as tall as its texts, so that "Nearby Devices" sits at the same
        // height as the Receive tab's heading; the refresh button is centred on the heading
        // line and reaches out of the row.
        Item {
            Layout.fillWidth: true
            implicitHeight: headingColumn.implicitHeight

            ColumnLayout {
                id: headingColumn
                anchors.left: parent.left
                anchors.right: refreshButton.left
                spacing: 0

                ThemedText {
                    id: heading
                    objectName: "nearbyHeading"
                    Layout.fillWidth: true
                    role: "titleMedium"
                    text: "Nearby Devices"
                }
                Text {
                    objectName: "scanningLabel"
                    Accessible.name: text
                    visible: tab.refreshing
                    textFormat: Text.PlainText
                    text: "Scanning…"
                    font.family: AppFonts.sans
                    font.pixelSize: 11
                    color: AppTheme.mutedOf(tab)
                }
            }

            IconButton {
                id: refreshButton
                objectName: "refreshButton"
                anchors.right: parent.right
                y: heading.y + (heading.height - height) / 2
                enabled: !tab.refreshing
                tip: "Refresh device list"
                glyph: "refresh"
                glyphColor: tab.refreshing ? AppTheme.mutedOf(tab) : AppTheme.secondaryOf(tab)
                onClicked: tab.refreshRequested()
                glyphRotation: tab.refreshing ? 360 : 0

                Behavior on glyphRotation {
                    NumberAnimation { duration: 800 }
                }
            }
        }

        ListView {
            id: list
            objectName: "peerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: 10
            model: tab.peers

            delegate: DeviceTile {
                id: tile
                required property var device

                width: ListView.view.width
                onTapped: tab.peerTapped(tile.device) // qmllint disable unqualified
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.count === 0

            NoPeersPlaceholder {
                objectName: "noPeers"
                anchors.centerIn: parent
                width: parent.width
            }
        }

        TextLinkButton {
            objectName: "sendToAddress"
            Layout.alignment: Qt.AlignHCenter
            text: "Send to an address…"
            onClicked: tab.addressWanted()
        }
    }
}
