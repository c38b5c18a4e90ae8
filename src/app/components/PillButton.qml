// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A pill-shaped button holding an optional glyph and its label. Large, it is the main action of
// a screen (send, cancel, done, retry): as wide as its layout makes it, sharing a row evenly
// with its neighbours. Small, it fits its label (edit, save, send again). Its colours come from
// one tint (glyph and label in it, filled faintly with it, deeper while pressed, outlined with
// it) unless the screen gives foreground, fill and outline itself. Space, Enter and Return
// press it.
Button {
    id: button

    property bool small: false
    property string glyph
    property bool outlinedGlyph: false
    property color tint
    property real fillAlpha: 0.12
    property color foreground: tint
    property color fill: AppTheme.withAlpha(tint, down ? fillAlpha * 2 : fillAlpha)
    property color outline: AppTheme.withAlpha(tint, 0.4)
    // How opaque the whole pill is while pressed.
    property real pressedOpacity: 1
    // Whether a change of colour fades (as the button turns on and off) instead of jumping.
    property bool fadesColours: false

    implicitHeight: small ? implicitContentHeight + topPadding + bottomPadding : 52
    horizontalPadding: small ? 14 : padding + 2
    verticalPadding: small ? 8 : padding
    font.family: AppFonts.sans
    font.pixelSize: small ? 13 : 15
    font.weight: 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        // A large pill's width comes from its layout alone.
        implicitWidth: button.small ? row.implicitWidth : 0
        implicitHeight: row.implicitHeight

        // A small pill's label starts at its padding, whole pixels in; a large pill's sits in
        // its middle.
        Row {
            id: row
            anchors.centerIn: button.small ? undefined : parent
            height: button.small ? parent.height : implicitHeight
            spacing: button.small ? 6 : 8

            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.glyph.length > 0
                name: button.glyph
                outlined: button.outlinedGlyph
                size: button.small ? 16 : 20
                color: button.foreground
                Behavior on color {
                    enabled: button.fadesColours
                    ColorAnimation { duration: 200 }
                }
            }
            Text {
                objectName: "pillLabel"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: button.text
                font: button.font
                color: button.foreground
                Behavior on color {
                    enabled: button.fadesColours
                    ColorAnimation { duration: 200 }
                }
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: button.fill
        border.width: 1
        border.color: button.outline
        opacity: button.down ? button.pressedOpacity : 1
        Behavior on color {
            enabled: button.fadesColours
            ColorAnimation { duration: 200 }
        }
    }

    FocusRing {
        shown: button.visualFocus
        cornerRadius: button.height / 2
    }
}
