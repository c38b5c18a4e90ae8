import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// The window's stack of screens. Screens opened on top come and go with FadeSlideRoute; a
// screen that replaces itself (the splash, the onboarding) lets the next one fade in over it
// for replaceDuration.
StackView {
    id: stack

    property int replaceDuration: 500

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
