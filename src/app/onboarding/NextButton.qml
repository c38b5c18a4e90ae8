// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Qt5Compat.GraphicalEffects
import Pebblecast

// The onboarding's wide button: "Next" with an arrow on the primary colour, and on the last
// page "Get Started" on a gradient from the primary to the accent colour. Tab reaches it;
// Space, Enter and Return press it, and so does a screen reader's press.
Item {
    id: button

    property bool last: false
    // 0 for the "Next" look, 1 for the "Get Started" look.
    property real look: last ? 1 : 0
    readonly property font labelFont: Qt.font({ family: AppFonts.sans, pixelSize: 15, weight: 700,
                                                letterSpacing: 0.3 })

    signal clicked

    implicitHeight: 52
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: last ? getStartedLabel.text : nextLabelText.text
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.onPressAction: button.clicked()
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Behavior on look {
        NumberAnimation { duration: 280 }
    }

    RectangularGlow {
        anchors.fill: face
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        glowRadius: 8
        spread: 0
        cornerRadius: 16 + glowRadius
        color: AppTheme.withAlpha(AppTheme.primary, 0.35)
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 16
        color: AppTheme.primary

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            opacity: button.look
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppTheme.primary }
                GradientStop { position: 1; color: AppTheme.accent }
            }
        }

        // The two labels cross-fade with the fill.
        Row {
            objectName: "nextLabel"
            anchors.centerIn: parent
            spacing: 8
            opacity: 1 - button.look
            visible: opacity > 0

            Text {
                id: nextLabelText
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
                textFormat: Text.PlainText
                text: "Next"
                color: AppTheme.white
                font: button.labelFont
            }
            Glyph {
                objectName: "arrow"
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow_forward"
                size: 18
                color: AppTheme.white
            }
        }
        Text {
            id: getStartedLabel
            objectName: "getStartedLabel"
            Accessible.ignored: true
            anchors.centerIn: parent
            opacity: button.look
            visible: opacity > 0
            textFormat: Text.PlainText
            text: "Get Started"
            color: AppTheme.white
            font: button.labelFont
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    FocusRing {
        shown: button.activeFocus
        cornerRadius: 16
    }
}
