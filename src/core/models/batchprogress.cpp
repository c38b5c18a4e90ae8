// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/batchprogress.h"

#include "core/utils/formatbytes.h"
#include "core/utils/formatcount.h"

void BatchProgress::update(const QList<TransferItem *> &records)
{
    const bool wasMoving = isMoving();
    m_summary = BatchSummary::of(records);
    if (!isMoving())
        return;
    // The wait for the receiver's answer stays out of the speed.
    if (wasMoving)
        m_speed.record(m_summary.bytesDone);
    else
        m_speed.restart(m_summary.bytesDone);
}

QString BatchProgress::filesLabel() const
{
    return QStringLiteral("%1 / %2 %3")
        .arg(formatCount(m_summary.completed), formatCount(m_summary.total),
             m_summary.total == 1 ? QStringLiteral("file") : QStringLiteral("files"));
}

QString BatchProgress::bytesLabel() const
{
    return formatBytes(m_summary.bytesDone) + QStringLiteral(" / ")
        + formatBytes(m_summary.bytesTotal);
}

QString BatchProgress::percentLabel() const
{
    return QString::number(m_summary.percent) + QLatin1Char('%');
}

double BatchProgress::bytesPerSec() const
{
    return isMoving() ? m_speed.bytesPerSec() : 0;
}

QString BatchProgress::speedLabel() const
{
    return SpeedEstimate::speedLabel(bytesPerSec());
}

QString BatchProgress::remainingLabel() const
{
    return SpeedEstimate::remainingLabel(m_summary.bytesTotal - m_summary.bytesDone, bytesPerSec());
}
