// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// Takes files and folders dropped on it, as a copy; anything dragged that holds no files is
// refused. It says when files come over it and leave it, and hands the dropped ones on.
DropArea {
    id: area

    signal hovered(bool over)
    // urls: the dropped files' URLs (list<url>, which a signal's parameter cannot be declared as
    // in this Qt).
    signal filesDropped(var urls)

    onEntered: drag => {
        if (drag.hasUrls)
            area.hovered(true)
        else
            drag.accepted = false
    }
    onExited: area.hovered(false)
    onDropped: drop => {
        area.hovered(false)
        drop.accept(Qt.CopyAction)
        area.filesDropped(drop.urls)
    }
}
