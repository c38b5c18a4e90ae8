// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// The home screen's Receive tab: the incoming transfers that are waiting or running.
Item {
    id: tab

    // IncomingTransfersModel.
    property var transfers

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 16

        ThemedText {
            objectName: "incomingHeading"
            role: "titleMedium"
            text: "Incoming Files"
        }

        ListView {
            id: list
            objectName: "incomingList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: 10
            model: tab.transfers

            delegate: TransferCard {
                width: ListView.view.width
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.count === 0

            ReceivePlaceholder {
                objectName: "receivePlaceholder"
                anchors.centerIn: parent
                width: parent.width
            }
        }
    }
}
