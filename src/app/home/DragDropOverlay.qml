// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Qt5Compat.GraphicalEffects
import Pebblecast

// Covers a screen while files are dragged over it: the screen blurred and tinted beneath, and a
// card in the middle inviting the drop. Active while the drag can be released here; the card
// turns neutral when it is not.
Item {
    id: overlay

    // What is blurred: the screen's content beneath the overlay.
    property Item source
    property bool active: false

    readonly property bool dark: AppTheme.isDark(overlay)
    // Black on the dark theme, white on the light one.
    readonly property color shade: dark ? AppTheme.black : AppTheme.white
    readonly property color ink: dark ? AppTheme.white : AppTheme.black
    readonly property color lineColor: active ? AppTheme.dropAccent
                                              : AppTheme.withAlpha(ink, dark ? 0.90 : 0.80)

    GaussianBlur {
        anchors.fill: parent
        source: overlay.source
        deviation: 6
        radius: 15
        samples: 31
    }

    Rectangle {
        objectName: "overlayTint"
        anchors.fill: parent
        color: AppTheme.withAlpha(overlay.shade, overlay.dark ? (overlay.active ? 0.52 : 0.44)
                                                              : (overlay.active ? 0.68 : 0.60))
    }

    Rectangle {
        objectName: "overlayCard"
        anchors.centerIn: parent
        width: 280
        height: column.implicitHeight + 48
        radius: 12
        border.width: 1.5
        border.color: overlay.active ? AppTheme.dropAccent
                                     : AppTheme.withAlpha(overlay.ink, overlay.dark ? 0.30 : 0.18)
        color: overlay.active ? AppTheme.withAlpha(AppTheme.dropAccent, 0x1A / 255)
                              : AppTheme.withAlpha(AppTheme.white, overlay.dark ? 0.05 : 0.80)

        Behavior on border.color {
            ColorAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
        Behavior on color {
            ColorAnimation { duration: 180; easing.type: Easing.OutCubic }
        }

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 8

            Glyph {
                objectName: "overlayGlyph"
                anchors.horizontalCenter: parent.horizontalCenter
                name: "upload_file"
                outlined: true
                size: 36
                color: overlay.active ? AppTheme.dropAccent
                                      : AppTheme.withAlpha(overlay.ink, overlay.dark ? 0.72 : 0.55)

                Behavior on color { ColorAnimation { duration: 150 } }
            }
            // The two wordings of the main line, one fading into the other.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(releaseLine.implicitWidth, dropLine.implicitWidth)
                height: releaseLine.implicitHeight

                Text {
                    id: releaseLine
                    objectName: "overlayRelease"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: "Release to send"
                    opacity: overlay.active ? 1 : 0
                    font.family: AppFonts.sans
                    font.pixelSize: 15
                    font.weight: 500
                    font.letterSpacing: 0.1
                    color: overlay.lineColor

                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
                Text {
                    id: dropLine
                    objectName: "overlayDrop"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: "Drop files to send"
                    opacity: overlay.active ? 0 : 1
                    font: releaseLine.font
                    color: overlay.lineColor

                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: "Folders supported"
                font.family: AppFonts.sans
                font.pixelSize: 12
                font.weight: 400
                color: AppTheme.withAlpha(overlay.ink, 0.42)
            }
        }
    }
}
