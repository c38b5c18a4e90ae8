// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma Singleton
import QtQuick
import Pebblecast

// The light and dark themes (palette, type scale, component styles), the theme in force as
// the settings choose it, and the colour lookups the screens use instead of fixed colours.
QtObject {
    id: theme

    // Colours that are the same in both themes, each drawn on with white.
    readonly property color primary: "#6C63FF"
    readonly property color accent: "#00B4D8"
    readonly property color error: "#FF5C6B"
    readonly property color white: "#FFFFFF"
    readonly property color success: "#00C48C"
    readonly property color warning: "#FFB547"
    readonly property color interrupted: "#FF9800"
    readonly property color orange: "#FF8C00"
    readonly property color black: "#000000"
    // What a drag over the window is drawn in while it can be released.
    readonly property color dropAccent: "#0078D4"

    // A transfer's status, the same in both themes.
    readonly property color statusInProgress: accent
    readonly property color statusCompleted: success
    readonly property color statusFailed: error
    readonly property color statusCancelled: warning
    readonly property color statusPending: dark.colors.mutedText
    // The splash screen is dark in both themes, lit from the middle.
    readonly property color splashGlow: "#1A1830"
    // The dim under a modal dialog: deep enough in the dark theme that the dialog's outline
    // stands out, and a shade of the text colour in the light theme so that the white dialog
    // does. It passes to the new theme with the palette.
    property color modalDim: isDark(theme) ? withAlpha(black, 0.6)
                                           : withAlpha(Qt.color(light.colors.text), 0.4)
    Behavior on modalDim { ColorAnimation { duration: theme.themeChangeDuration } }

    readonly property var light: _build("#F4F5FF", "#DDDFF0", "light", "#FFFFFF", "#EEEFF8",
                                        "#A0A3BE", "#1A1B2E", "#5A5C75")
    readonly property var dark: _build("#0D0F1A", "#2A2D45", "dark", "#161826", "#1E2136",
                                       "#4A4D6A", "#E8EAFF", "#8B8FA8")
    // The theme in force: dark unless the settings say light.
    readonly property var current: SettingsService.themeMode === SettingsService.Light ? light : dark

    // The palette in force. A change of theme passes every colour to the new theme over 200 ms.
    property color background: current.colors.background
    property color surface: current.colors.surface
    property color fieldFill: current.colors.fieldFill
    property color border: current.colors.border
    property color text: current.colors.text
    property color secondaryText: current.colors.secondaryText
    property color mutedText: current.colors.mutedText
    Behavior on background { ColorAnimation { duration: theme.themeChangeDuration } }
    Behavior on surface { ColorAnimation { duration: theme.themeChangeDuration } }
    Behavior on fieldFill { ColorAnimation { duration: theme.themeChangeDuration } }
    Behavior on border { ColorAnimation { duration: theme.themeChangeDuration } }
    Behavior on text { ColorAnimation { duration: theme.themeChangeDuration } }
    Behavior on secondaryText { ColorAnimation { duration: theme.themeChangeDuration } }
    Behavior on mutedText { ColorAnimation { duration: theme.themeChangeDuration } }

    readonly property int themeChangeDuration: 200

    // The standard cubic-bezier curves of these names, for easing.bezierCurve with
    // Easing.BezierSpline.
    readonly property var easeOut: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
    readonly property var easeInOut: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]

    // Whether an animation that runs for as long as item shows should run now: item is visible
    // (its page is the current tab, no screen covers it) in a window that is on screen, not
    // minimised or hidden. Anything else would redraw the window, or wake it, for nothing.
    function animates(item) {
        const visibility = item.Window.visibility
        return item.visible && visibility !== Window.Hidden && visibility !== Window.Minimized
    }

    // The lookups take the asking item, its place in the window; every screen shares the one
    // theme in force. The colours answer with the palette in force, so that whatever is drawn
    // in them passes to a new theme over the same 200 ms as the rest.
    function bgOf(item) { return background }
    function surfaceOf(item) { return surface }
    function isDark(item) { return current.brightness === "dark" }
    function secondaryOf(item) { return secondaryText }
    function mutedOf(item) { return mutedText }
    function borderOf(item) { return border }

    function withAlpha(color, alpha) { return Qt.rgba(color.r, color.g, color.b, alpha) }

    // The colour in force of a type role or component style colour ("text", "secondaryText",
    // "primary", ...).
    function colorOf(role) { return theme[role] }

    // One theme from its brightness and seven palette colours.
    function _build(background, border, brightness, surface, fieldFill, mutedText, text,
                    secondaryText) {
        return {
            brightness: brightness,
            colors: {
                primary: primary, onPrimary: white, secondary: accent, onSecondary: white,
                error: error, onError: white, surface: surface, onSurface: text,
                background: background, fieldFill: fieldFill, border: border, text: text,
                secondaryText: secondaryText, mutedText: mutedText
            },
            fontFamily: AppFonts.sans,
            textTheme: {
                headlineLarge: { size: 28, weight: 700, color: "text", letterSpacing: 0 },
                headlineMedium: { size: 22, weight: 600, color: "text", letterSpacing: 0 },
                titleLarge: { size: 18, weight: 600, color: "text", letterSpacing: 0 },
                titleMedium: { size: 15, weight: 600, color: "text", letterSpacing: 0 },
                titleSmall: { size: 13, weight: 500, color: "secondaryText", letterSpacing: 0 },
                bodyLarge: { size: 14, weight: 400, color: "text", letterSpacing: 0 },
                bodyMedium: { size: 13, weight: 400, color: "secondaryText", letterSpacing: 0 },
                bodySmall: { size: 11, weight: 400, color: "mutedText", letterSpacing: 0 },
                labelLarge: { size: 13, weight: 600, color: "text", letterSpacing: 0.3 }
            },
            filledButton: {
                background: "primary", foreground: "white", horizontalPadding: 24,
                verticalPadding: 14, radius: 12, label: { size: 14, weight: 600, letterSpacing: 0.5 }
            },
            textButton: { foreground: "primary", label: { size: 13, weight: 500, letterSpacing: 0 } },
            divider: { color: "border", thickness: 1 },
            icon: { color: "secondaryText" },
            textField: {
                fill: "fieldFill", radius: 12, outline: "border", outlineWidth: 1,
                focusedOutline: "primary", focusedOutlineWidth: 1.5, label: "secondaryText",
                hint: "mutedText", input: "bodyLarge"
            }
        }
    }
}
