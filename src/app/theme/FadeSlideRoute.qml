// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// The transition of a screen opened on top of another. The new screen fades in while it slides
// from 8 % of its width on the right into place (300 ms, ease-out cubic); the screen it covers
// drifts 4 % to the left (ease-in cubic). Popping plays the same backwards in 240 ms.
QtObject {
    id: route

    // The width of the screens, that of the navigation stack.
    property real width
    readonly property int enterDuration: 300
    readonly property int exitDuration: 240
    readonly property real slide: 0.08
    readonly property real drift: 0.04

    property Transition pushEnter: Transition {
        NumberAnimation {
            property: "x"
            from: route.slide * route.width
            to: 0
            duration: route.enterDuration
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: route.enterDuration
            easing.type: Easing.OutCubic
        }
    }
    property Transition pushExit: Transition {
        NumberAnimation {
            property: "x"
            from: 0
            to: -route.drift * route.width
            duration: route.enterDuration
            easing.type: Easing.InCubic
        }
    }
    // Backwards, an ease-out curve run in reverse is the ease-in curve run forwards.
    property Transition popExit: Transition {
        NumberAnimation {
            property: "x"
            from: 0
            to: route.slide * route.width
            duration: route.exitDuration
            easing.type: Easing.InCubic
        }
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: route.exitDuration
            easing.type: Easing.InCubic
        }
    }
    property Transition popEnter: Transition {
        PropertyAction { property: "opacity"; value: 1 }
        NumberAnimation {
            property: "x"
            from: -route.drift * route.width
            to: 0
            duration: route.exitDuration
            easing.type: Easing.OutCubic
        }
    }
}
