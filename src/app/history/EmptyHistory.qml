// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import Pebblecast

// The history with no finished transfer in it.
EmptyState {
    glyph: "history"
    title: "No transfers yet"
    titleWeight: 500
    hint: "Completed transfers will appear here."
}
