// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import Pebblecast

// The Receive tab with no incoming transfer.
EmptyState {
    glyph: "download"
    title: "Waiting for files…"
    hint: "Accept a transfer request to see it here."
}
