// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// One onboarding page: its picture, title and body, centred.
Item {
    id: page

    // The page's record: glyph, outlined, accent, halo, title, body.
    required property var record
    // Whether the page is in sight: its picture moves only then.
    property bool current: true

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 0

        IllustrationOrb {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: page.record.glyph
            outlined: page.record.outlined
            accent: page.record.accent
            halo: page.record.halo
            current: page.current
        }
        Item { width: 1; height: 48 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: page.record.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: AppTheme.text
            font.family: AppFonts.sans
            font.pixelSize: 28
            font.weight: 800
            font.letterSpacing: -0.8
            lineHeightMode: Text.FixedHeight
            lineHeight: 28 * 1.2
        }
        Item { width: 1; height: 16 }
        Text {
            objectName: "pageBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            // Lines break between words only: a word joiner on either side of a hyphen keeps
            // "Wi-Fi" in one piece.
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: page.record.body.replace(/(\S)-(\S)/g, "$1\u2060-\u2060$2")
            // The reader gets the words without the joiners.
            Accessible.name: page.record.body
            color: AppTheme.secondaryOf(page)
            font.family: AppFonts.sans
            font.pixelSize: 14
            lineHeightMode: Text.FixedHeight
            lineHeight: 14 * 1.6
        }
    }
}
