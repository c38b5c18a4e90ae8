// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma Singleton
import QtQuick
import QtQuick.Controls.Basic

// The two ways a screen leads to another inside the window's NavigationStack.
QtObject {
    // A screen is about to be popped with value.
    signal popping(var screen, var value)

    // Opens screen (a Component or URL) on top of the caller's screen with FadeSlideRoute, or
    // without a transition when operation is StackView.Immediate. The promise resolves when
    // that screen is popped, with the value given to pop, if any. The value travels through the
    // popping signal to the one closure that waits for this screen, and that closure lets go of
    // the screen when it is removed: nothing here holds a screen after the stack has destroyed
    // it.
    function push(caller, screen, properties, operation) {
        const item = caller.StackView.view.push(screen, properties || {},
                                                operation ?? StackView.PushTransition)
        return new Promise(resolve => {
            let value
            const take = (popped, poppedValue) => {
                if (popped === item)
                    value = poppedValue
            }
            popping.connect(take)
            item.StackView.removed.connect(() => {
                popping.disconnect(take)
                resolve(value)
            })
        })
    }

    // Closes the caller's screen, handing value to whoever pushed it.
    function pop(caller, value) {
        popping(caller, value)
        caller.StackView.view.pop()
    }

    // Replaces the caller's screen for good (there is no way back to it); the new screen
    // fades in over duration milliseconds.
    function replace(caller, screen, properties, duration) {
        const view = caller.StackView.view
        view.replaceDuration = duration
        return view.replace(caller, screen, properties || {})
    }
}
