/*
 * Folds a batch's records into one summary in a single pass, then derives the batch-wide values
 * once the loop has ended.
 */
#include "app/models/batchsummary.h"

#include "core/models/transferitem.h"

#include <algorithm>

BatchSummary BatchSummary::of(const QList<TransferItem *> &records)
{
    BatchSummary summary;
    summary.total = int(records.size());
    bool allFinal = true;
    qint64 moved = 0;
    qint64 announced = 0;
    for (const TransferItem *item : records) {
        const TransferStatus status = item->status();
        summary.completed += status == TransferStatus::completed ? 1 : 0;
        summary.allCompleted = summary.allCompleted && status == TransferStatus::completed;
        summary.anyCancelledOrFailed = summary.anyCancelledOrFailed
            || status == TransferStatus::cancelled || status == TransferStatus::failed;
        allFinal = allFinal && item->isFinal();
        moved += item->bytesTransferred();
        announced += item->fileSize();
    }
    // With no records allFinal is still true, so emptiness is tested separately and an empty batch
    // stays in Receiving.
    summary.allDone = !records.isEmpty() && allFinal;
    // Avoids dividing by zero when every file is empty; 30 bytes moved of 120 announced gives
    // 0.25.
    if (announced >= 1)
        summary.overallProgress = std::clamp(double(moved) / double(announced), 0.0, 1.0);
    if (summary.allDone)
        summary.phase = summary.allCompleted ? Phase::Complete : Phase::Interrupted;
    return summary;
}
