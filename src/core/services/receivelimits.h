// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>

// The waits of one receive. The defaults are the program's; tests replace them with small
// values, and the clock with one they drive, so that no test sits through a real wait.
struct ReceiveLimits
{
    // From the start of reading until the transfer header is complete.
    std::chrono::milliseconds header = std::chrono::seconds(15);
    // While the data comes: how long the sender may send nothing before the receive fails. A
    // link that went down for good shows no error, and the files would stay open and partial.
    std::chrono::milliseconds dataStall = std::chrono::seconds(60);
    // How long a closing connection may take to hand its last progress records to the
    // network before it is cut.
    std::chrono::milliseconds closeLinger = std::chrono::seconds(5);
    // Milliseconds on a monotonic clock, used to pace progress records; empty means the
    // steady clock.
    std::function<qint64()> clock;
};
