import Pebblecast

// The Send tab with no peer ready to receive.
EmptyState {
    glyph: "wifi_find"
    title: "Scanning for devices…"
    hint: "Open Pebblecast on another device on the same Wi-Fi."
}
