pragma Singleton
import QtQuick
import QtQuick.Controls.Basic

// The two ways a screen leads to another inside the window's NavigationStack.
QtObject {
    // Opens screen (a Component or URL) on top of the caller's screen with FadeSlideRoute.
    // The promise resolves when that screen is popped, with the value given to pop, if any.
    function push(caller, screen, properties) {
        const item = caller.StackView.view.push(screen, properties || {})
        return new Promise(resolve => {
            item.StackView.removed.connect(() => resolve(_popValues.get(item)))
        })
    }

    // Closes the caller's screen, handing value to whoever pushed it.
    function pop(caller, value) {
        _popValues.set(caller, value)
        caller.StackView.view.pop()
    }

    // Replaces the caller's screen for good (there is no way back to it); the new screen
    // fades in over duration milliseconds.
    function replace(caller, screen, properties, duration) {
        const view = caller.StackView.view
        view.replaceDuration = duration
        return view.replace(caller, screen, properties || {})
    }

    readonly property var _popValues: new WeakMap()
}
