import QtQuick
import QtTest
import Pebblecast
import PebblecastTest

// The request dialog's row that says who the sender is, for each thing the flow can say.
Item {
    id: root
    width: 480
    height: 860

    Component { id: listComponent; TransferListFixture {} }
    Component { id: dialogComponent; AcceptDialog {} }

    TestCase {
        name: "AcceptDialog"
        when: windowShown

        function test_trustRow_data() {
            return [
                { tag: "verified", note: "Verified device", warning: false },
                { tag: "new", note: "New device · code 123 456", warning: false },
                { tag: "plain", note: "Not encrypted", warning: false },
                { tag: "impostor", note: "This is not the <b>Desk</b> you know", warning: true },
                { tag: "unknown", note: "", warning: false }
            ]
        }

        function test_trustRow(data) {
            const list = createTemporaryObject(listComponent, root)
            const request = list.request("Desk", [{ name: "a.txt", size: 1 }])
            const dialog = createTemporaryObject(dialogComponent, root, {
                request: request,
                trustNote: data.note,
                trustWarning: data.warning
            })
            dialog.open()
            tryCompare(dialog, "opened", true, 1000)
            const row = findChild(dialog, "trustRow")
            compare(row.visible, data.note.length > 0)
            const value = findChild(row, "value")
            compare(value.text, data.note)
            compare(value.textFormat, Text.PlainText)
            compare(Qt.colorEqual(value.color, AppTheme.error), data.warning)
            dialog._answer(false)
        }
    }
}
