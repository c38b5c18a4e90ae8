// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// Text in one role of the type scale, in that role's colour of the theme in force. Text that
// a screen gives no style of its own is set in the medium body role. It is plain text: a name
// that came from a peer shows as it was written, never as markup. A screen reader reads it, as a
// heading in the title and headline roles.
Text {
    property string role: "bodyMedium"

    textFormat: Text.PlainText
    Accessible.role: role.startsWith("title") || role.startsWith("headline") ? Accessible.Heading
                                                                            : Accessible.StaticText
    Accessible.name: text
    readonly property var style: AppTheme.current.textTheme[role]

    color: AppTheme.colorOf(style.color)
    font.family: AppFonts.sans
    font.pixelSize: style.size
    font.weight: style.weight
    font.letterSpacing: style.letterSpacing
}
