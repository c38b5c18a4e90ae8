// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/speedestimate.h"

#include "core/utils/fixedpoint.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace {

constexpr double s_kib = 1024;
constexpr double s_mib = 1024 * s_kib;

qint64 steadyMsecs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SpeedEstimate::Clock &speedClock()
{
    static SpeedEstimate::Clock clock = steadyMsecs;
    return clock;
}

QString noValue()
{
    return QString(QChar(0x2014));
}

// Whole seconds, a half going away from zero; a remaining time too long for 64 bits (a
// near-zero speed) is shown as the longest one.
qint64 roundedSeconds(double seconds)
{
    const double rounded = std::round(seconds);
    // The bound is checked before the cast, which is undefined for a double outside the range of
    // qint64.
    return rounded < 0x1p63 ? static_cast<qint64>(rounded) : std::numeric_limits<qint64>::max();
}

double average(qint64 bytes, qint64 msecs)
{
    // A count that stood still or went back gives 0, not a negative speed. Callers pass at least
    // intervalMsecs, so the divisor is never 0; 1000 bytes in 500 ms give 2000.
    return bytes < 1 ? 0.0 : double(bytes) * 1000.0 / double(msecs);
}

} // namespace

void SpeedEstimate::setClock(Clock clock)
{
    speedClock() = clock ? std::move(clock) : Clock(steadyMsecs);
}

SpeedEstimate::SpeedEstimate(qint64 bytes)
{
    restart(bytes);
}

void SpeedEstimate::restart(qint64 bytes)
{
    m_lastSpeed = 0;
    m_sampleMsecs = speedClock()();
    m_sampleBytes = bytes;
    m_bytes = bytes;
}

void SpeedEstimate::record(qint64 bytes)
{
    // Kept even when no sample is due: a later read or sample needs the newest count.
    m_bytes = bytes;
    const qint64 now = speedClock()();
    if (now - m_sampleMsecs < intervalMsecs)
        return;
    m_lastSpeed = average(m_bytes - m_sampleBytes, now - m_sampleMsecs);
    m_sampleMsecs = now;
    m_sampleBytes = m_bytes;
}

double SpeedEstimate::bytesPerSec() const
{
    const qint64 elapsedMsecs = speedClock()() - m_sampleMsecs;
    if (elapsedMsecs < intervalMsecs)
        return m_lastSpeed;
    // With 300 bytes recorded since the sample and none after, a read 600 ms after the sample
    // gives 500 and one at 1500 ms gives 200.
    return average(m_bytes - m_sampleBytes, elapsedMsecs);
}

QString SpeedEstimate::speedLabel(double speed)
{
    if (speed <= 0)
        return noValue();
    if (speed < s_kib)
        return fixedPoint(speed, 0) + QStringLiteral(" B/s");
    if (speed < s_mib)
        return fixedPoint(speed / s_kib, 1) + QStringLiteral(" KB/s");
    return fixedPoint(speed / s_mib, 1) + QStringLiteral(" MB/s");
}

QString SpeedEstimate::remainingLabel(qint64 remainingBytes, double speed)
{
    if (speed <= 0)
        return noValue();
    if (remainingBytes < 1)
        return QStringLiteral("0s");
    // Rounded before the unit is chosen, so 59.6 seconds become 60 and show as "1m 0s", not "60s".
    const qint64 seconds = roundedSeconds(double(remainingBytes) / speed);
    if (seconds < 60)
        return QStringLiteral("%1s").arg(seconds);
    // Left-over seconds are dropped here: 3725 gives "1h 2m".
    if (seconds >= 3600)
        return QStringLiteral("%1h %2m").arg(seconds / 3600).arg(seconds % 3600 / 60);
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}
