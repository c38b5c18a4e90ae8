// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/batchsummary.h"

#include "core/models/transferitem.h"

#include <algorithm>
#include <cmath>

namespace {

bool isLost(TransferStatus status)
{
    return status == TransferStatus::cancelled || status == TransferStatus::failed;
}

} // namespace

BatchSummary BatchSummary::of(const QList<TransferItem *> &records)
{
    BatchSummary summary;
    summary.total = int(records.size());
    bool allFinal = true;
    for (const TransferItem *item : records) {
        const TransferStatus status = item->status();
        summary.completed += status == TransferStatus::completed ? 1 : 0;
        summary.started = summary.started || status != TransferStatus::pending;
        summary.allCompleted = summary.allCompleted && status == TransferStatus::completed;
        summary.anyCancelledOrFailed = summary.anyCancelledOrFailed || isLost(status);
        allFinal = allFinal && item->isFinal();
        summary.bytesDone += isLost(status) ? 0 : item->bytesTransferred();
        summary.bytesTotal += item->fileSize();
    }
    summary.allDone = !records.isEmpty() && allFinal;
    if (summary.bytesTotal >= 1) {
        const double share = double(summary.bytesDone) / double(summary.bytesTotal);
        summary.overallProgress = std::clamp(share, 0.0, 1.0);
        // Multiplied before dividing, so that whole shares such as 29 of 100 stay exact.
        const double percent = std::floor(double(summary.bytesDone) * 100 / summary.bytesTotal);
        const int whole = summary.bytesDone < summary.bytesTotal ? 99 : 100;
        summary.percent = int(std::clamp(percent, 0.0, double(whole)));
    }
    if (summary.allDone)
        summary.phase = summary.allCompleted ? Phase::Complete : Phase::Interrupted;
    return summary;
}

BatchSummary BatchSummary::announced(int files, qint64 bytes, bool ended)
{
    BatchSummary summary;
    summary.total = files;
    summary.bytesTotal = bytes;
    summary.allDone = ended;
    summary.allCompleted = !ended;
    summary.phase = ended ? Phase::Interrupted : Phase::Running;
    return summary;
}
