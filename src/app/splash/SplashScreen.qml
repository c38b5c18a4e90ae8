// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Shapes
import Pebblecast

// The first screen of every run: the mark and the name come in while the start-up work runs
// underneath. When the work is done, and not before minimumDuration, the screen gives way to
// the onboarding pages or the home screen. It looks the same in both themes.
Item {
    id: splash

    // The start-up routine, started with the minimum time.
    required property StartupRoutine startup
    property alias minimumDuration: flow.minimumDuration
    // Why start-up failed; empty while all is well.
    property string failure

    readonly property int entranceDuration: 1600
    readonly property int pulseDuration: 1400

    // Entrance values, each moving over its share of the 1600 ms entrance.
    property real logoScale: 0.5
    property real logoOpacity: 0
    property real titleOpacity: 0
    property real titleSlide: 0.4
    property real taglineOpacity: 0
    property real pulse: 1.0


    function _navigate(next, own) {
        const screen = next === StartupFlow.Onboarding ? "../onboarding/OnboardingScreen.qml"
                                                       : "../home/HomeScreen.qml"
        AppRoutes.replace(splash, Qt.resolvedUrl(screen), { own: own }, 500)
    }

    StartupFlow {
        id: flow
        objectName: "flow"
        startup: splash.startup
        onNavigate: (next, own) => splash._navigate(next, own)
        onFailed: reason => splash.failure = reason
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation {
            target: splash; property: "logoScale"; to: 1.0
            duration: 0.55 * splash.entranceDuration; easing.type: Easing.OutBack
        }
        NumberAnimation {
            target: splash; property: "logoOpacity"; to: 1.0
            duration: 0.4 * splash.entranceDuration
            easing.type: Easing.BezierSpline; easing.bezierCurve: AppTheme.easeOut
        }
        SequentialAnimation {
            PauseAnimation { duration: 0.35 * splash.entranceDuration }
            ParallelAnimation {
                NumberAnimation {
                    target: splash; property: "titleOpacity"; to: 1.0
                    duration: 0.3 * splash.entranceDuration
                    easing.type: Easing.BezierSpline; easing.bezierCurve: AppTheme.easeOut
                }
                NumberAnimation {
                    target: splash; property: "titleSlide"; to: 0
                    duration: 0.3 * splash.entranceDuration
                    easing.type: Easing.BezierSpline; easing.bezierCurve: AppTheme.easeOut
                }
            }
        }
        SequentialAnimation {
            PauseAnimation { duration: 0.55 * splash.entranceDuration }
            NumberAnimation {
                target: splash; property: "taglineOpacity"; to: 1.0
                duration: 0.3 * splash.entranceDuration
                easing.type: Easing.BezierSpline; easing.bezierCurve: AppTheme.easeOut
            }
        }
    }

    SequentialAnimation {
        running: AppTheme.animates(splash)
        loops: Animation.Infinite
        NumberAnimation {
            target: splash; property: "pulse"
            to: 1.18; duration: splash.pulseDuration
            easing.type: Easing.BezierSpline; easing.bezierCurve: AppTheme.easeInOut
        }
        NumberAnimation {
            target: splash; property: "pulse"
            to: 1.0; duration: splash.pulseDuration
            easing.type: Easing.BezierSpline; easing.bezierCurve: AppTheme.easeInOut
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.dark.colors.background
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: splash.width / 2; centerY: splash.height / 2
                focalX: centerX; focalY: centerY
                centerRadius: Math.min(splash.width, splash.height)
                GradientStop { position: 0; color: AppTheme.splashGlow }
                GradientStop { position: 1; color: AppTheme.dark.colors.background }
            }
            startX: 0; startY: 0
            PathLine { x: splash.width; y: 0 }
            PathLine { x: splash.width; y: splash.height }
            PathLine { x: 0; y: splash.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 0

        LogoOrb {
            anchors.horizontalCenter: parent.horizontalCenter
            pulse: splash.pulse
            scale: splash.logoScale
            opacity: splash.logoOpacity
        }
        Item { width: 1; height: 12 }
        Text {
            id: title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: "Pebblecast"
            color: AppTheme.dark.colors.text
            font.family: AppFonts.sans
            font.pixelSize: 32
            font.weight: 800
            font.letterSpacing: -1
            lineHeightMode: Text.FixedHeight
            lineHeight: 32
            opacity: splash.titleOpacity
            transform: Translate { y: splash.titleSlide * title.height }
        }
        Item { width: 1; height: 8 }
        Text {
            Accessible.name: text
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: "Share files instantly over LAN"
            color: AppTheme.dark.colors.secondaryText
            font.family: AppFonts.sans
            font.pixelSize: 13
            font.weight: 400
            font.letterSpacing: 0.2
            opacity: splash.taglineOpacity
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        width: parent.width - 48
        spacing: 12
        opacity: splash.taglineOpacity

        Text {
            objectName: "status"
            Accessible.name: text
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: splash.failure.length > 0 ? "Pebblecast could not start: " + splash.failure
                                            : "Connecting…"
            color: splash.failure.length > 0 ? AppTheme.error : AppTheme.dark.colors.secondaryText
            opacity: splash.failure.length > 0 ? 1 : 0.6
            font.family: AppFonts.sans
            font.pixelSize: splash.failure.length > 0 ? 13 : 11
            font.letterSpacing: 0.4
        }
        PulsingDots {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: splash.failure.length === 0
            running: visible
        }
    }

    Component.onCompleted: {
        entrance.start()
        flow.start()
    }
}
