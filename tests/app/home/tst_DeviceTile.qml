// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Pebblecast

// The mark under a device tile's name that says who the peer is, for each thing the model says.
Item {
    id: root
    width: 480
    height: 200

    Component {
        id: tileComponent
        DeviceTile {
            width: 400
            name: "Desk"
            ip: "192.168.1.23"
            platform: "linux"
            trustMark: ""
            trustWarns: false
        }
    }

    TestCase {
        name: "DeviceTile"
        when: windowShown

        function test_trustMark_data() {
            return [
                { tag: "verified", mark: "Verified", warns: false },
                { tag: "new", mark: "New device · code 123 456", warns: false },
                { tag: "plain", mark: "Not encrypted", warns: false },
                { tag: "impostor", mark: "This is not the <b>Desk</b> you know", warns: true },
                { tag: "unknown", mark: "", warns: false }
            ]
        }

        function test_trustMark(data) {
            const tile = createTemporaryObject(tileComponent, root,
                                               { trustMark: data.mark, trustWarns: data.warns })
            const mark = findChild(tile, "peerTrust")
            compare(mark.visible, data.mark.length > 0)
            compare(mark.text, data.mark)
            compare(mark.textFormat, Text.PlainText)
            compare(Qt.colorEqual(mark.color, AppTheme.error), data.warns)
            verify(mark.y + mark.height <= tile.height)
        }
    }
}
