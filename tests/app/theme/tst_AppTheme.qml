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

    Component { id: onboardingComponent; OnboardingScreen {} }
    Component { id: settingsComponent; SettingsScreen {} }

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

        // Every colour that the visible items draw in, by item and property: a text's colour,
        // a rectangle's fill and outline.
        function drawnColours(item, into) {
            const colours = into || []
            if (item.visible) {
                if (item.color !== undefined)
                    colours.push({ item: item, property: "color", value: String(item.color) })
                if (item.border !== undefined && item.border.width > 0)
                    colours.push({ item: item, property: "border.color",
                                   value: String(item.border.color) })
                for (let i = 0; i < item.children.length; ++i)
                    drawnColours(item.children[i], colours)
            }
            return colours
        }

        function colourOf(entry) {
            return String(entry.property === "border.color" ? entry.item.border.color
                                                            : entry.item.color)
        }

        function test_everyColourPassesToTheNewTheme_data() {
            return [
                { tag: "settings", component: settingsComponent, properties: { ip: "10.0.0.2", name: "Desk" },
                  colours: 10 },
                // Only the page in sight draws.
                { tag: "onboarding", component: onboardingComponent, properties: {}, colours: 5 }
            ]
        }

        // A change of theme moves every colour a screen draws, outlines, icons, secondary and
        // muted texts as much as backgrounds, from the old theme to the new one over the same
        // 200 ms: none of them takes its new colour at once, and all of them arrive.
        function test_everyColourPassesToTheNewTheme(data) {
            const properties = Object.assign({ width: 480, height: 860 }, data.properties)
            const screen = createTemporaryObject(data.component, root, properties)
            waitForRendering(screen)
            const before = drawnColours(screen)
            SettingsService.setThemeMode(SettingsService.Light)
            const at = drawnColours(screen).map((entry, i) => {
                verify(entry.item === before[i].item)
                return entry.value
            })
            waitForThemeChange()
            let changed = 0
            for (let i = 0; i < before.length; ++i) {
                const entry = before[i]
                const after = colourOf(entry)
                if (after === entry.value)
                    continue
                ++changed
                const name = entry.item + " " + (entry.item.objectName || entry.item.text || "")
                             + " " + entry.property
                compare(at[i], entry.value, name + " switched at once to " + after)
            }
            verify(changed >= data.colours, changed + " colours changed")
            // Back again, everything returns to the dark theme's colours.
            SettingsService.setThemeMode(SettingsService.Dark)
            waitForThemeChange()
            for (const entry of before)
                tryVerify(() => colourOf(entry) === entry.value, 1000,
                          entry.item + " " + entry.property)
        }

        function test_lookupsFollowThePalette() {
            SettingsService.setThemeMode(SettingsService.Light)
            // Halfway through the change the lookups answer what is drawn: the palette in force.
            wait(AppTheme.themeChangeDuration / 2)
            for (const [lookup, role, from, to] of [
                     [AppTheme.secondaryOf, "secondaryText", "#8b8fa8", "#5a5c75"],
                     [AppTheme.mutedOf, "mutedText", "#4a4d6a", "#a0a3be"],
                     [AppTheme.borderOf, "border", "#2a2d45", "#dddff0"]]) {
                const colour = lookup(root)
                verify(Qt.colorEqual(colour, AppTheme[role]), role)
                verify(!Qt.colorEqual(colour, from) && !Qt.colorEqual(colour, to),
                       role + " " + colour)
            }
        }

        // Contrast ratio of two opaque colours by their relative luminance.
        function contrast(a, b) {
            const channel = c => c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
            const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g)
                                   + 0.0722 * channel(c.b)
            const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x)
            return (hi + 0.05) / (lo + 0.05)
        }

        function test_modalDimSetsDialogsApart_data() {
            return [ { tag: "dark", mode: SettingsService.Dark },
                     { tag: "light", mode: SettingsService.Light } ]
        }

        // A dialog's outline and surface are drawn on the background dimmed by the modal dim;
        // its edge must stand out from that in both themes.
        function test_modalDimSetsDialogsApart(data) {
            SettingsService.setThemeMode(data.mode)
            waitForThemeChange()
            const dim = AppTheme.modalDim
            const bg = AppTheme.bgOf(root)
            const dimmed = Qt.rgba(bg.r * (1 - dim.a) + dim.r * dim.a,
                                   bg.g * (1 - dim.a) + dim.g * dim.a,
                                   bg.b * (1 - dim.a) + dim.b * dim.a, 1)
            const edge = Math.max(contrast(AppTheme.borderOf(root), dimmed),
                                  contrast(AppTheme.surfaceOf(root), dimmed))
            verify(edge >= 1.45, "edge contrast " + edge)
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
