// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtTest
import Pebblecast
import PebblecastTest

// What the pointer meets on the screens, on a real display (Xvfb), where controls react to
// hovering as on a desktop: the offscreen platform turns their hover off and would hide what a
// mouse user sees.
Item {
    id: root
    width: 480
    height: 860

    Component { id: discoveryComponent; DiscoveryFixture {} }
    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: bottomComponent; Item {} }
    Component { id: sendComponent; SendScreen {} }
    Component { id: listComponent; FileSourceList {} }

    TestCase {
        name: "Pointer"
        when: windowShown

        property var screen

        // A send screen above another screen with count files handed over.
        function openSendScreen(count) {
            const discovery = createTemporaryObject(discoveryComponent, root)
            discovery.addPeer({ name: "Quiet Otter", ip: "127.0.0.1", platform: "linux" })
            const handed = createTemporaryObject(listComponent, root)
            handed.takePending(AppFixture.holderWith(count))
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(bottomComponent)
            stack.push(sendComponent, { target: discovery.peers[0], handedOver: [handed] })
            tryCompare(stack, "busy", false, 2000)
            screen = stack.currentItem
        }

        function row(index) {
            return findChild(screen, "fileRows").itemAtIndex(index)
        }

        // The pointer moved from a row onto its remove control keeps the control in sight, and
        // a click there removes that file and selects nothing, each time; the pointer leaving
        // the rows hides the control again.
        function test_removeControlStaysUnderThePointer() {
            openSendScreen(3)
            for (const remaining of [2, 1]) {
                const target = row(0)
                const remove = findChild(target, "removeFile")
                mouseMove(target, 20, target.height / 2)
                tryCompare(remove, "opacity", 1, 1000)
                const onRemove = remove.mapToItem(target, remove.width / 2, remove.height / 2)
                for (let step = 1; step <= 10; ++step)
                    mouseMove(target, 20 + (onRemove.x - 20) * step / 10, onRemove.y)
                wait(300)
                compare(remove.opacity, 1)
                mouseClick(remove)
                compare(screen.files.count, remaining)
                compare(screen.files.selectedCount, 0)
                // The removed row's delegate goes at the next frame.
                waitForRendering(screen)
            }
            mouseMove(root, 5, 5)
            tryCompare(findChild(row(0), "removeFile"), "opacity", 0, 1000)
        }
    }
}
