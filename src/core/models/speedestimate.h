// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// How fast a transfer moves and how long it still needs, from the byte counts recorded as they
// arrive. A sample is taken when bytes are recorded, at most once per interval, so the speed is
// the average over the last interval of at least 500 ms. Reading changes nothing: a read before
// the interval has passed gives the last sample, a later one the average since that sample, so
// a stalled transfer slows down without anybody recording.
class SpeedEstimate
{
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    static constexpr qint64 intervalMsecs = 500;

    // Replaces the clock of every estimate (tests drive time with it); an empty function
    // restores the steady clock.
    static void setClock(Clock clock);

    // Starts measuring from bytes already moved, which stay out of the first sample.
    explicit SpeedEstimate(qint64 bytes = 0);

    void restart(qint64 bytes);
    void record(qint64 bytes);

    double bytesPerSec() const;

    // "512 B/s", "1.3 KB/s", "120.0 MB/s", or a dash for no speed.
    static QString speedLabel(double speed);
    // The time the remaining bytes take at a speed: "45s", "2m 5s", "1h 5m", or a dash for no
    // speed.
    static QString remainingLabel(qint64 remainingBytes, double speed);

private:
    double m_lastSpeed = 0;
    qint64 m_sampleMsecs = 0;
    qint64 m_sampleBytes = 0;
    qint64 m_bytes = 0;
};
