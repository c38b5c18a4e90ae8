// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/history/historybatch.h"

#include "app/history/peernames.h"
#include "core/models/transferitem.h"
#include "core/services/batchretry.h"
#include "core/utils/formatbytes.h"
#include "core/utils/formatcount.h"

#include <QHash>

namespace {

const QString s_separator = QStringLiteral("  ·  ");

} // namespace

TransferStatus HistoryBatch::outcome() const
{
    if (failed > 0)
        return TransferStatus::failed;
    if (cancelled > 0)
        return TransferStatus::cancelled;
    return TransferStatus::completed;
}

QString HistoryBatch::outcomeLabel() const
{
    const qsizetype files = records.size();
    if (completed == files)
        return QStringLiteral("Done");
    if (failed == files)
        return QStringLiteral("Failed");
    if (cancelled == files)
        return QStringLiteral("Cancelled");
    if (failed > 0)
        return QStringLiteral("%1 failed").arg(formatCount(failed));
    return QStringLiteral("%1 cancelled").arg(formatCount(cancelled));
}

QString HistoryBatch::summary() const
{
    if (records.size() == 1)
        return records.first()->savedName() + s_separator + records.first()->fileSizeLabel();
    return QStringLiteral("%1 files").arg(formatCount(records.size())) + s_separator
        + formatBytes(totalBytes);
}

QString HistoryBatch::whenLabel() const
{
    // Month names in a format are English whatever the system's language, as every text here.
    return startTime.toLocalTime().toString(QStringLiteral("d MMM yyyy, HH:mm"));
}

QString HistoryBatch::keyOf(const TransferItem &record)
{
    return record.batchId().isEmpty() ? record.id() : record.batchId();
}

QList<HistoryBatch> HistoryBatch::gathered(const QList<TransferItem *> &records,
                                           const PeerNames &names)
{
    QList<HistoryBatch> batches;
    QHash<QString, qsizetype> rowOf;
    for (TransferItem *record : records) {
        const QString key = keyOf(*record);
        qsizetype row = rowOf.value(key, -1);
        if (row < 0) {
            row = batches.size();
            rowOf.insert(key, row);
            batches.append({.key = key,
                            .direction = record->direction(),
                            .peerName = names.shown(*record),
                            .startTime = record->startTime()});
        }
        batches[row].add(record);
    }
    return batches;
}

void HistoryBatch::add(TransferItem *record)
{
    records.append(record);
    startTime = std::min(startTime, record->startTime());
    totalBytes += record->fileSize();
    unsent += BatchRetry::isUnsent(*record) ? 1 : 0;
    switch (record->status()) {
    case TransferStatus::completed:
        ++completed;
        break;
    case TransferStatus::failed:
        ++failed;
        break;
    case TransferStatus::cancelled:
        ++cancelled;
        break;
    default:
        break;
    }
}
