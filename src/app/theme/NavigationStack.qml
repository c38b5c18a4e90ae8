// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// The window's stack of screens. Screens opened on top come and go with FadeSlideRoute; a
// screen that replaces itself (the splash, the onboarding) lets the next one fade in over it
// for replaceDuration. The screen on top has the keyboard; Escape, Alt+Left and the Back key
// that it leaves unused run its goBack(), as its back button does.
StackView {
    id: stack

    property int replaceDuration: 500

    function _goBack(event) {
        if (!currentItem || typeof currentItem.goBack !== "function") // qmllint disable type
            return
        event.accepted = true
        currentItem.goBack()
    }

    focus: true
    onCurrentItemChanged: if (currentItem) currentItem.forceActiveFocus()
    // A dialog that closed, or a control that went away, leaves the keyboard on the window
    // itself; it goes back to the screen on top.
    Connections {
        target: stack.Window.window
        function onActiveFocusItemChanged() {
            const window = stack.Window.window
            if (window.activeFocusItem === window.contentItem && stack.currentItem)
                stack.currentItem.forceActiveFocus()
        }
    }

    Keys.onEscapePressed: event => _goBack(event)
    Keys.onBackPressed: event => _goBack(event)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left && event.modifiers === Qt.AltModifier)
            _goBack(event)
    }

    FadeSlideRoute {
        id: route
        width: stack.width
    }

    pushEnter: route.pushEnter
    pushExit: route.pushExit
    popEnter: route.popEnter
    popExit: route.popExit
    replaceEnter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: stack.replaceDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppTheme.easeOut
        }
    }
    // The replaced screen stays underneath until the new one is opaque.
    replaceExit: Transition {
        PauseAnimation { duration: stack.replaceDuration }
    }
}
