// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// Pages side by side with one in sight: a change of currentIndex slides the next page in, and
// the user may swipe between them with a finger, the mouse or a trackpad. Where the pages
// stand is kept in pages, not in pixels, and every page's place is worked out from it and the
// pager's width of the moment: a resize, also in the middle of a slide or a swipe, leaves the
// page in sight in place. A page out of sight is hidden and disabled, so that Tab skips it and
// what moves on it stops.
Item {
    id: pager

    // The pages: an ObjectModel of them, or a model with a delegate.
    property alias model: pages.model
    property alias delegate: pages.delegate
    // The page shown, or the one the pager slides to.
    property int currentIndex: 0
    property int duration: 300
    property int easingType: Easing.OutCubic
    // The page offset in sight: 0 for the first page, fractions while a page slides in.
    readonly property alias position: place.position
    readonly property bool moving: slide.running || swipe.active
    // A flick at this many pages a second or faster goes on to the next page.
    readonly property real flickSpeed: 1.5
    readonly property alias count: pages.count

    // The user swiped to page index; the owner decides whether currentIndex follows.
    signal swiped(int index)

    function itemAt(index) {
        return pages.itemAt(index)
    }

    // Sizes page to the pager and places it by the position; it shows only while in sight.
    function _place(index, page) {
        const shows = () => Math.abs(index - place.position) < 1
        page.x = Qt.binding(() => (index - place.position) * pager.width)
        page.width = Qt.binding(() => pager.width)
        page.height = Qt.binding(() => pager.height)
        page.visible = Qt.binding(shows)
        page.enabled = Qt.binding(shows)
    }

    function _slideTo(index) {
        if (slide.running && slide.to === index)
            return
        slide.stop()
        if (place.position === index)
            return
        slide.to = index
        slide.start()
    }

    // value, kept between the first page and the last.
    function _clamped(value) {
        return Math.max(0, Math.min(count - 1, value))
    }

    // The page a swipe that ends at the present position with speed (pages a second, positive
    // towards later pages) settles on: at most one page from where it started.
    function _swipeTarget(speed) {
        let target = Math.round(place.position)
        if (speed > flickSpeed)
            target = Math.ceil(place.position)
        else if (speed < -flickSpeed)
            target = Math.floor(place.position)
        const from = Math.round(swipe.startPosition)
        return _clamped(Math.max(from - 1, Math.min(from + 1, target)))
    }

    function _endSwipe(speed) {
        const target = _swipeTarget(speed)
        if (target !== currentIndex)
            swiped(target)
        _slideTo(currentIndex)
    }

    // One turn of a wheel, or one trackpad stroke, to the side goes one page on.
    function _onWheel(event) {
        const delta = event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.angleDelta.x / 2
        if (delta === 0 || Math.abs(event.angleDelta.y) > Math.abs(event.angleDelta.x))
            return
        wheel.travel += delta
        wheelPause.restart()
        if (Math.abs(wheel.travel) < wheel.stroke || wheel.turned)
            return
        wheel.turned = true
        const target = _clamped(currentIndex + (wheel.travel < 0 ? 1 : -1))
        if (target !== currentIndex)
            swiped(target)
    }

    clip: true
    onCurrentIndexChanged: if (!swipe.active) _slideTo(currentIndex)
    Component.onCompleted: place.position = currentIndex

    QtObject {
        id: place
        property real position: 0
    }

    NumberAnimation {
        id: slide
        target: place
        property: "position"
        duration: pager.duration
        easing.type: pager.easingType
    }

    Repeater {
        id: pages
        onItemAdded: (index, item) => pager._place(index, item)
    }

    // Presses first go to the controls on the pages; a sideways drag takes over from them.
    DragHandler {
        id: swipe

        property real startPosition: 0

        target: null
        yAxis.enabled: false
        onActiveChanged: {
            if (active) {
                slide.stop()
                startPosition = place.position
            } else {
                pager._endSwipe(-centroid.velocity.x / pager.width)
            }
        }
        onActiveTranslationChanged: {
            if (active)
                place.position = pager._clamped(startPosition - activeTranslation.x / pager.width)
        }
    }

    WheelHandler {
        id: wheel

        // Pixels of sideways travel that make one stroke.
        readonly property real stroke: 60
        property real travel: 0
        property bool turned: false

        target: null
        orientation: Qt.Horizontal
        onWheel: event => pager._onWheel(event)
    }

    // A pause in the wheel's turning ends the stroke.
    Timer {
        id: wheelPause
        interval: 200
        onTriggered: {
            wheel.travel = 0
            wheel.turned = false
        }
    }
}
