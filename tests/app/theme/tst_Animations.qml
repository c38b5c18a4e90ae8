// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Window
import QtTest
import Pebblecast

// The animations that run for as long as they show (AppTheme.animates) stop when they do not:
// hidden, in a minimised window, in a hidden window; and run again once shown.
Item {
    id: root

    Component {
        id: windowComponent
        Window {
            property alias holder: holder
            width: 200
            height: 200
            visible: true
            Item { id: holder; anchors.fill: parent }
        }
    }
    Component { id: spinnerComponent; Spinner {} }
    Component { id: dotsComponent; PulsingDots {} }
    Component { id: orbComponent; IllustrationOrb {} }

    TestCase {
        name: "Animations"
        when: windowShown

        function test_runsOnlyWhileShown_data() {
            return [
                { tag: "spinner", component: spinnerComponent },
                { tag: "pulsing dots", component: dotsComponent },
                { tag: "illustration orb", component: orbComponent }
            ]
        }

        function test_runsOnlyWhileShown(data) {
            const window = createTemporaryObject(windowComponent, root)
            const item = data.component.createObject(window.holder)
            tryVerify(() => window.visibility !== Window.Hidden)
            verify(item.animating)

            window.holder.visible = false
            verify(!item.animating)
            window.holder.visible = true
            verify(item.animating)

            window.showMinimized()
            tryVerify(() => !item.animating)
            window.showNormal()
            tryVerify(() => item.animating)

            window.hide()
            verify(!item.animating)
            window.show()
            tryVerify(() => item.animating)
        }

        // Turned off by their owner, the dots and the orb stay still even when shown.
        function test_ownerStops() {
            const window = createTemporaryObject(windowComponent, root)
            const dots = dotsComponent.createObject(window.holder, { running: false })
            const orb = orbComponent.createObject(window.holder, { current: false })
            tryVerify(() => window.visibility !== Window.Hidden)
            verify(!dots.animating)
            verify(!orb.animating)
        }
    }
}
