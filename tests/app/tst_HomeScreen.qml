import QtQuick
import QtQuick.Controls
import QtTest
import Pebblecast

Item {
    id: root
    width: 480
    height: 860

    Component { id: homeComponent; HomeScreen {} }

    TestCase {
        name: "HomeScreen"
        when: windowShown

        function test_header() {
            const screen = createTemporaryObject(homeComponent, root, { width: 480, height: 860 })
            const title = findChild(screen, "title")
            compare(title.text, "Pebblecast")
            compare(title.font.pixelSize, 22)
            compare(title.font.weight, 800)
            const settings = findChild(screen, "settings")
            compare(settings.ToolTip.text, "Settings")
            compare(settings.contentItem.text, "settings")
            verify(settings.contentItem.outlined)
        }
    }
}
