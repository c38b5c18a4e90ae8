// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// One Material Icons glyph, named as in the font ("wifi_tethering"), rounded unless outlined.
// Icons are drawn in the secondary text colour unless a screen says otherwise. A screen reader
// passes over it: the glyph's name is no word for the person listening, and the control it sits
// in says what it does.
Text {
    property string name
    property bool outlined: false
    property int size: 24

    text: name
    color: AppTheme.colorOf(AppTheme.current.icon.color)
    font.family: outlined ? AppFonts.iconsOutlined : AppFonts.iconsRound
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    renderType: Text.QtRendering
    Accessible.ignored: true
}
