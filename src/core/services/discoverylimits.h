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
    int bindAttempts = 3;
    std::chrono::milliseconds bindRetryDelay {500};
};
