// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// The small mark that says who a peer is: "Verified", "New device · code 123 456", "Not
// encrypted", or a warning in the error colour. Hidden when there is nothing to say.
Text {
    id: mark

    // The peer is not the remembered device its name says.
    property bool warns: false

    visible: text.length > 0
    textFormat: Text.PlainText
    Accessible.name: text
    font.family: AppFonts.sans
    font.pixelSize: 11
    font.weight: warns ? 600 : 400
    color: warns ? AppTheme.error : AppTheme.mutedOf(mark)
    elide: Text.ElideRight
    maximumLineCount: 1
}
