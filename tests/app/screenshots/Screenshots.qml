import QtQuick
import QtTest
import Pebblecast
import PebblecastTest
import ".."

// Pictures of the splash and of each onboarding page in both themes, for a person to look at.
Item {
    id: root
    width: 480
    height: 860

    Component { id: fakeStartup; FakeStartup {} }
    Component { id: stackComponent; NavigationStack { anchors.fill: parent } }
    Component { id: splashComponent; SplashScreen {} }
    Component { id: onboardingComponent; OnboardingScreen {} }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function shoot(item, name) {
            const path = AppFixture.screenshotPath(name)
            grabImage(item).save(path)
            console.log("Screenshot:", path)
        }

        function test_splash() {
            const startup = createTemporaryObject(fakeStartup, root)
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(splashComponent, { startup: startup })
            wait(1600)
            shoot(root, "splash-1.6s")
        }

        function test_onboarding_data() {
            return [
                { tag: "dark", mode: SettingsService.Dark },
                { tag: "light", mode: SettingsService.Light }
            ]
        }

        function test_onboarding(data) {
            SettingsService.setThemeMode(data.mode)
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(onboardingComponent)
            const screen = stack.currentItem
            for (let page = 0; page < 3; ++page) {
                findChild(screen, "pager").currentIndex = page
                wait(700)
                shoot(root, "onboarding-" + data.tag + "-" + page)
            }
        }
    }
}
