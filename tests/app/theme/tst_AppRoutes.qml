// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Pebblecast
import "../fixtures"

Item {
    id: root
    width: 480
    height: 860

    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: screenComponent; EmptyScreen {} }

    TestCase {
        name: "AppRoutes"
        when: windowShown

        function test_pushAndPop() {
            const stack = createTemporaryObject(stackComponent, root)
            const below = stack.push(screenComponent)
            tryCompare(stack, "busy", false)
            let popped = "not yet"
            AppRoutes.push(below, screenComponent).then(value => popped = value)
            const above = stack.currentItem
            verify(above !== below)
            // Halfway in, the new screen is still on its way from the right and fading in,
            // and the covered one is drifting left.
            wait(100)
            verify(above.x > 0 && above.x < 0.08 * 480, "x " + above.x)
            verify(above.opacity > 0 && above.opacity < 1)
            verify(below.x < 0 && below.x > -0.04 * 480, "x " + below.x)
            tryCompare(stack, "busy", false)
            compare(above.x, 0)
            compare(above.opacity, 1)
            compare(below.x, -0.04 * 480)

            AppRoutes.pop(above, "done")
            tryCompare(stack, "busy", false)
            compare(below.x, 0)
            compare(stack.currentItem, below)
            tryVerify(() => popped === "done", 1000)
        }
    
        // A screen opened and closed again and again, as the receive screen is for every batch,
        // with the popped screens destroyed and collected in between: each opening ends in
        // place and each popped value reaches its own caller.
        function test_pushPopRepeatedly() {
            const stack = createTemporaryObject(stackComponent, root)
            const below = stack.push(screenComponent)
            tryCompare(stack, "busy", false)
            for (let round = 0; round < 5; ++round) {
                let popped = "not yet"
                AppRoutes.push(below, screenComponent).then(value => popped = value)
                const above = stack.currentItem
                tryCompare(stack, "busy", false)
                compare(above.x, 0, "round " + round)
                compare(above.opacity, 1, "round " + round)
                AppRoutes.pop(above, round)
                tryCompare(stack, "busy", false)
                compare(stack.currentItem, below)
                compare(below.x, 0)
                tryVerify(() => popped === round, 1000)
                gc()
            }
        }
    }
}
