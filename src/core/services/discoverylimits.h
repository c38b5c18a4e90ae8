// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QtGlobal>

#include <chrono>

// The discovery port and timings. Tests replace them with small values.
struct DiscoveryLimits
{
    quint16 port = 45678;
    std::chrono::milliseconds beaconInterval {2000};
    // One beacon at once, then more at these delays after a burst begins.
    QList<std::chrono::milliseconds> burstOffsets {
        std::chrono::milliseconds(0),    std::chrono::milliseconds(200),
        std::chrono::milliseconds(400),  std::chrono::milliseconds(800),
        std::chrono::milliseconds(1400),
    };
    std::chrono::milliseconds cleanupInterval {5000};
    std::chrono::milliseconds staleAge {15000};
    // The most peers kept: far above any real LAN, it bounds the table against a flood of
    // made-up ids. When it is full, a new peer replaces the one heard least recently.
    qsizetype maxPeers = 1024;
    // How long datagrams wait in the socket before they are read, all at once: on a network
    // of a thousand devices, 500 beacons a second would otherwise wake the program 500 times.
    std::chrono::milliseconds readDelay {50};
    int bindAttempts = 3;
    std::chrono::milliseconds bindRetryDelay {500};
};
