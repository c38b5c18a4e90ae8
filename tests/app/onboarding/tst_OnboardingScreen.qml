// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Pebblecast
import PebblecastTest

Item {
    id: root
    width: 480
    height: 860

    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: onboardingComponent; OnboardingScreen {} }
    // Lays a text out as the page body does and tells where each character lands.
    Component { id: layoutProbe; TextEdit { textFormat: TextEdit.PlainText } }

    TestCase {
        name: "OnboardingScreen"
        when: windowShown

        readonly property var own: ({ name: "Quiet Otter", ip: "192.168.1.20" })
        property var stack
        property var screen

        function init() {
            root.width = 480
            AppFixture.resetSettings()
            stack = createTemporaryObject(stackComponent, root)
            stack.push(onboardingComponent, { own: own })
            screen = stack.currentItem
            waitForRendering(screen)
        }

        function clickNext() {
            mouseClick(findChild(screen, "next"))
        }

        function finishedAtHome() {
            tryVerify(() => String(stack.currentItem).startsWith("HomeScreen"), 3000)
            compare(stack.currentItem.own.name, "Quiet Otter")
            tryCompare(stack, "depth", 1)
            verify(AppFixture !== null)
        }

        // The second page's body breaks between words only, at every width down to the
        // smallest window: "Wi-Fi" is never split after its hyphen.
        function test_bodyBreaksBetweenWords() {
            const body = findChild(findChild(screen, "pager").itemAt(1), "pageBody")
            const wi = body.text.indexOf("Wi")
            const fi = body.text.indexOf("Fi", wi)
            verify(wi >= 0 && fi > wi)
            for (let width = 180; width <= 440; width += 2) {
                const probe = createTemporaryObject(layoutProbe, root, {
                    width: width, text: body.text, wrapMode: body.wrapMode,
                    "font.family": body.font.family, "font.pixelSize": body.font.pixelSize })
                compare(probe.positionToRectangle(fi).y, probe.positionToRectangle(wi).y,
                        "width " + width)
            }
        }

        function test_nextMovesThePager() {
            const pager = findChild(screen, "pager")
            clickNext()
            tryCompare(screen, "currentPage", 1, 2000)
            compare(pager.currentIndex, 1)
            tryVerify(() => !pager.moving && pager.position === 1, 2000)
            clickNext()
            tryCompare(screen, "currentPage", 2, 2000)
            verify(String(stack.currentItem).startsWith("OnboardingScreen"), "Next finished early")
            verify(!SettingsService.onboardingSeen)
        }

        // A resize while the next page slides in, or at rest, ends with the current page
        // filling the pager and the others out of sight.
        function test_resizeKeepsThePageInPlace_data() {
            return [
                { tag: "growing mid-slide", width: 1200, after: 150 },
                { tag: "shrinking mid-slide", width: 380, after: 150 },
                { tag: "growing at rest", width: 1200, after: 800 },
            ]
        }

        function test_resizeKeepsThePageInPlace(data) {
            const pager = findChild(screen, "pager")
            const place = page => pager.itemAt(page).mapToItem(pager, 0, 0).x
            const outOfSight = page => !pager.itemAt(page).visible || place(page) >= pager.width
                || place(page) + pager.itemAt(page).width <= 0
            clickNext()
            wait(data.after)
            root.width = data.width
            tryVerify(() => place(1) === 0 && pager.itemAt(1).width === pager.width, 2000,
                      "page 1 in place")
            compare(screen.currentPage, 1)
            verify(outOfSight(0) && outOfSight(2))
        }

        function test_lastPageLooksFinal() {
            const next = findChild(screen, "next")
            const skip = findChild(screen, "skip")
            const nextLabel = findChild(next, "nextLabel")
            const getStarted = findChild(next, "getStartedLabel")
            compare(nextLabel.opacity, 1)
            verify(findChild(next, "arrow").visible)
            verify(!getStarted.visible)
            screen.currentPage = 2
            // The label and the arrow pass to the last page's look with the fill, over 280 ms,
            // rather than at once.
            verify(next.last)
            compare(nextLabel.opacity, 1)
            verify(!getStarted.visible)
            wait(100)
            compare(nextLabel.opacity, 1 - next.look)
            compare(getStarted.opacity, next.look)
            tryCompare(next, "look", 1, 1000)
            verify(!nextLabel.visible)
            verify(!findChild(next, "arrow").visible)
            compare(getStarted.opacity, 1)
            verify(!skip.enabled)
            tryCompare(skip, "visible", false, 1000)
            mouseClick(skip)
            verify(String(stack.currentItem).startsWith("OnboardingScreen"), "invisible Skip pressed")
            // Swiping back brings Skip back.
            screen.currentPage = 1
            verify(skip.enabled)
            tryCompare(skip, "opacity", 1, 1000)
        }

        function test_skipFinishes() {
            mouseClick(findChild(screen, "skip"))
            verify(SettingsService.onboardingSeen)
            finishedAtHome()
        }

        function test_getStartedFinishes() {
            screen.currentPage = 2
            wait(300)
            clickNext()
            verify(SettingsService.onboardingSeen)
            finishedAtHome()
        }

        function test_pageDotsFollowThePage() {
            screen.currentPage = 1
            const dots = [0, 1, 2].map(i => findChild(screen, "dot" + i))
            tryCompare(dots[1], "width", 22, 1000)
            tryCompare(dots[0], "width", 7, 1000)
        }
    }
}
