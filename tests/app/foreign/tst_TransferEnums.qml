// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Pebblecast
import PebblecastTest

// The screens compare a record's status and direction with the enumerations registered for
// them: each registered value must be the core's own.
Item {
    Component { id: listComponent; TransferListFixture {} }

    TestCase {
        name: "TransferEnums"

        function test_recordValues_data() {
            return [
                { tag: "pending", status: "pending", value: TransferStatus.Pending },
                { tag: "inProgress", status: "inProgress", value: TransferStatus.InProgress },
                { tag: "completed", status: "completed", value: TransferStatus.Completed },
                { tag: "failed", status: "failed", value: TransferStatus.Failed },
                { tag: "cancelled", status: "cancelled", value: TransferStatus.Cancelled }
            ]
        }

        function test_recordValues(data) {
            const list = createTemporaryObject(listComponent, null)
            const sent = list.add({ fileName: "a", fileSize: 1, status: data.status,
                                    direction: "sending" })
            const received = list.add({ fileName: "b", fileSize: 1, status: data.status,
                                        direction: "receiving" })
            compare(sent.status, data.value)
            compare(sent.direction, TransferDirection.Sending)
            compare(received.direction, TransferDirection.Receiving)
        }
    }
}
