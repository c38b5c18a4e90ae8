// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import Pebblecast

// The Send tab with no peer ready to receive. Another device is listed only while it is ready
// to receive, so the hint says where its user has to go.
EmptyState {
    glyph: "wifi_find"
    title: "Scanning for devices…"
    hint: "Open Pebblecast on another device on the same Wi-Fi and choose Receive there."
}
