// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtTest
import Pebblecast
import PebblecastTest

Item {
    id: root
    width: 300
    height: 200

    Component {
        id: buttonComponent
        // Hover effects are off on the offscreen platform unless a control asks for them.
        IconButton { x: 130; y: 120; glyph: "history"; tip: "History"; hoverEnabled: true }
    }

    TestCase {
        name: "ThemedToolTip"
        when: windowShown

        function cleanup() { AppFixture.resetSettings() }

        // The text that a shown tooltip draws: it lies in the window's overlay.
        function shownTip(text) {
            const find = item => {
                if (item.visible && item.text === text)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = find(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            return find(root.Overlay.overlay)
        }

        function test_drawnInTheTheme_data() {
            return [
                { tag: "dark", mode: SettingsService.Dark, surface: "#161826", text: "#e8eaff",
                  border: "#2a2d45" },
                { tag: "light", mode: SettingsService.Light, surface: "#ffffff", text: "#1a1b2e",
                  border: "#dddff0" }
            ]
        }

        // A hovered button's tooltip is a card of the theme's surface with its outline, the
        // text in the theme's text colour and typeface.
        function test_drawnInTheTheme(data) {
            SettingsService.setThemeMode(data.mode)
            wait(AppTheme.themeChangeDuration + 100)
            const button = createTemporaryObject(buttonComponent, root)
            mouseMove(button, button.width / 2, button.height / 2)
            let label = null
            tryVerify(() => (label = shownTip("History")) !== null, 2000)
            compare(label.textFormat, Text.PlainText)
            compare(String(label.color), data.text)
            compare(label.font.family, AppFonts.sans)
            const background = label.parent.background
            compare(String(background.color), data.surface)
            compare(String(background.border.color), data.border)
            verify(background.radius > 0)
            mouseMove(root, 10, 10)
            tryVerify(() => shownTip("History") === null, 2000)
        }
    }
}
