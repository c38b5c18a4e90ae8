import QtQuick
import QtTest
import Pebblecast
import PebblecastTest

Item {
    id: root
    width: 480
    height: 860

    Component { id: onboardingComponent; OnboardingScreen {} }

    TestCase {
        name: "AppTheme"
        when: windowShown

        function init() {
            AppFixture.resetSettings()
            waitForThemeChange()
        }

        function waitForThemeChange() {
            wait(AppTheme.themeChangeDuration + 100)
        }

        function test_lookups_data() {
            return [
                { tag: "dark", mode: SettingsService.Dark, dark: true, bg: "#0d0f1a",
                  surface: "#161826", secondary: "#8b8fa8", muted: "#4a4d6a", border: "#2a2d45" },
                { tag: "light", mode: SettingsService.Light, dark: false, bg: "#f4f5ff",
                  surface: "#ffffff", secondary: "#5a5c75", muted: "#a0a3be", border: "#dddff0" }
            ]
        }

        function test_lookups(data) {
            SettingsService.setThemeMode(data.mode)
            waitForThemeChange()
            compare(AppTheme.isDark(root), data.dark)
            compare(String(AppTheme.bgOf(root)), data.bg)
            compare(String(AppTheme.surfaceOf(root)), data.surface)
            compare(String(AppTheme.secondaryOf(root)), data.secondary)
            compare(String(AppTheme.mutedOf(root)), data.muted)
            compare(String(AppTheme.borderOf(root)), data.border)
            verify(!Qt.colorEqual(AppTheme.secondaryOf(root), AppTheme.accent))
        }

        function test_themesFromOneBuilder() {
            compare(AppTheme.light.brightness, "light")
            compare(AppTheme.dark.brightness, "dark")
            verify(Qt.colorEqual(AppTheme.light.colors.surface, "white"))
            verify(!Qt.colorEqual(AppTheme.dark.colors.surface, AppTheme.dark.colors.background))
            compare(AppTheme.dark.textTheme.headlineLarge.size, 28)
            compare(AppTheme.light.textTheme.labelLarge.letterSpacing, 0.3)
            compare(AppTheme.dark.filledButton.radius, 12)
        }

        function test_freshInstallationIsDark() {
            verify(AppTheme.isDark(root))
        }

        function test_themeChangeRecoloursAnOpenScreen() {
            const screen = createTemporaryObject(onboardingComponent, root, { width: 480, height: 860 })
            const background = screen.children[0]
            compare(String(background.color), "#0d0f1a")
            SettingsService.setThemeMode(SettingsService.Light)
            // The colours pass to the new theme over 200 ms rather than at once.
            verify(!Qt.colorEqual(background.color, "#f4f5ff"))
            tryCompare(background, "color", Qt.color("#f4f5ff"), 1000)
            SettingsService.setThemeMode(SettingsService.Dark)
            tryCompare(background, "color", Qt.color("#0d0f1a"), 1000)
        }
    }
}
