// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <algorithm>
#include <chrono>

// The waits of a transfer. The defaults are the protocol's; tests replace them with small
// values so that no test sits through a real time-out.
struct TransferLimits
{
    // Receiver: from the start of reading until the header is complete.
    std::chrono::milliseconds header = std::chrono::seconds(15);
    // Sender: from the header's flush until the decision byte, and, while the data goes out,
    // the longest time without progress on the socket.
    std::chrono::milliseconds decision = std::chrono::seconds(60);
    // Sender: from the last data byte's flush until every file is confirmed; see completionLimit.
    std::chrono::milliseconds completionMinimum = std::chrono::seconds(90);
    std::chrono::milliseconds completionMaximum = std::chrono::seconds(1800);

    // The completion wait for a batch of totalBytes declared bytes: the minimum plus one second
    // per whole MiB, at most the maximum. With the defaults: 0 B gives 90 s, 10 MiB 100 s,
    // 1,710 MiB and more 1800 s.
    std::chrono::milliseconds completionLimit(qint64 totalBytes) const
    {
        const std::chrono::milliseconds perMiB = std::chrono::seconds(totalBytes / (1024 * 1024));
        return std::clamp(completionMinimum + perMiB, completionMinimum, completionMaximum);
    }
};
