// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// Three pages that introduce the program on a first run. Finishing them, or skipping them,
// records that they were seen and leads to the home screen.
Item {
    id: screen

    // The device's own record, handed on to the home screen.
    property var own
    property int currentPage: 0

    readonly property var pages: [
        {
            glyph: "wifi_tethering", outlined: false, accent: AppTheme.primary, halo: AppTheme.withAlpha(AppTheme.primary, 0x22 / 255),
            title: "Share Anything,\nInstantly",
            body: "Send any file — photos, documents, videos — to nearby devices with a single tap. No cables. No accounts."
        },
        {
            glyph: "radar", outlined: false, accent: AppTheme.accent, halo: AppTheme.withAlpha(AppTheme.accent, 0x22 / 255),
            title: "Auto-Discover\nNearby Devices",
            body: "Pebblecast automatically finds all devices on the same Wi-Fi network. Just open the app and they appear."
        },
        {
            glyph: "lock", outlined: true, accent: AppTheme.success, halo: AppTheme.withAlpha(AppTheme.success, 0x22 / 255),
            title: "Fast, Private\n& Offline",
            body: "Transfers happen directly between devices over TCP — no internet required, no data ever leaves your network."
        }
    ]
    readonly property bool onLastPage: currentPage === pages.length - 1

    function _next() {
        if (currentPage > 1) {
            _finish()
            return
        }
        currentPage += 1
    }

    function _finish() {
        SettingsService.markOnboardingSeen()
        AppRoutes.replace(screen, Qt.resolvedUrl("../home/HomeScreen.qml"), { own: own }, 450)
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.bgOf(screen)
    }

    TextLinkButton {
        id: skip
        objectName: "skip"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.rightMargin: 12
        text: "Skip"
        foreground: AppTheme.secondaryOf(screen)
        font.weight: 500
        enabled: !screen.onLastPage
        opacity: screen.onLastPage ? 0 : 1
        visible: opacity > 0
        onClicked: screen._finish()

        Behavior on opacity {
            NumberAnimation { duration: 200 }
        }
    }

    Pager {
        id: pager
        objectName: "pager"
        anchors.top: skip.bottom
        anchors.bottom: dots.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottomMargin: 24
        currentIndex: screen.currentPage
        duration: 420
        easingType: Easing.InOutCubic
        model: screen.pages
        onSwiped: index => screen.currentPage = index

        delegate: OnboardingPageView {
            id: page
            required property var modelData
            required property int index
            record: page.modelData
            current: page.index === screen.currentPage || pager.moving // qmllint disable unqualified
        }
    }

    Row {
        id: dots
        anchors.bottom: next.top
        anchors.bottomMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Repeater {
            model: screen.pages.length

            PageDot {
                id: pageDot
                required property int index
                objectName: "dot" + pageDot.index
                current: pageDot.index === screen.currentPage // qmllint disable unqualified
            }
        }
    }

    NextButton {
        id: next
        objectName: "next"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 28
        last: screen.onLastPage
        onClicked: screen._next()
    }
}
