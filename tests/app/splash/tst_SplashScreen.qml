// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Pebblecast
import PebblecastTest
import "../fixtures"

Item {
    id: root
    width: 480
    height: 860

    Component { id: fakeStartup; StartupFixture {} }
    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: splashComponent; SplashScreen {} }

    TestCase {
        name: "SplashScreen"
        when: windowShown

        readonly property var own: ({ name: "Quiet Otter", ip: "192.168.1.20" })

        // A splash at the bottom of a fresh navigation stack, with a start-up that the test
        // ends, and a minimum time short enough for a test.
        function makeSplash(minimumDuration) {
            const startup = createTemporaryObject(fakeStartup, root)
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(splashComponent, { startup: startup, minimumDuration: minimumDuration })
            return { stack: stack, splash: stack.currentItem, startup: startup }
        }

        function test_waitsTheFullTwoSecondsByDefault() {
            const startup = createTemporaryObject(fakeStartup, root)
            const splash = createTemporaryObject(splashComponent, root, { startup: startup })
            compare(splash.minimumDuration, 2200)
            compare(startup.initCalls, 1)
        }

        function test_fastInitWaitsForTheMinimumTime() {
            const t = makeSplash(300)
            const started = Date.now()
            t.startup.finish(own, true)
            verify(t.stack.currentItem === t.splash, "left before the minimum time")
            tryVerify(() => t.stack.currentItem !== t.splash, 3000)
            verify(Date.now() - started >= 300)
        }

        function test_slowInitIsWaitedFor() {
            const t = makeSplash(100)
            const flow = findChild(t.splash, "flow")
            tryVerify(() => !flow.waitingForDelay, 3000)
            verify(flow.waitingForInit)
            wait(50)
            verify(t.stack.currentItem === t.splash, "left before start-up was done")
            t.startup.finish(own, false)
            verify(t.stack.currentItem !== t.splash)
        }

        function test_navigate_data() {
            return [
                { tag: "first run", showOnboarding: true, screen: "OnboardingScreen" },
                { tag: "later runs", showOnboarding: false, screen: "HomeScreen" }
            ]
        }

        function test_navigate(data) {
            const t = makeSplash(0)
            t.startup.finish(own, data.showOnboarding)
            tryVerify(() => t.stack.currentItem !== t.splash, 3000)
            const next = t.stack.currentItem
            verify(String(next).startsWith(data.screen), String(next))
            compare(next.own.name, "Quiet Otter")
            // The splash is gone for good: there is no way back to it.
            tryCompare(t.stack, "depth", 1)
            tryCompare(t.stack, "busy", false)
            compare(next.opacity, 1)
        }

        function test_failureIsShownInPlainWords() {
            const t = makeSplash(0)
            t.startup.fail("another copy of Pebblecast is already running on this computer")
            const status = findChild(t.splash, "status")
            tryCompare(status, "text",
                       "Pebblecast could not start: another copy of Pebblecast is already running on this computer")
            wait(50)
            verify(t.stack.currentItem === t.splash)
        }

        function test_removedSplashLeadsNowhere() {
            const t = makeSplash(50)
            t.stack.replace(t.splash, Qt.resolvedUrl("../fixtures/EmptyScreen.qml"))
            tryCompare(t.stack, "busy", false)
            const replacement = t.stack.currentItem
            t.startup.finish(own, true)
            wait(200)
            verify(t.stack.currentItem === replacement)
        }
    }
}
