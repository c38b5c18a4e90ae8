// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/batchretry.h"

#include "core/models/transferitem.h"
#include "core/services/droppeditemsindexer.h"
#include "core/utils/formatcount.h"

namespace {

// A file found inside a folder was taken only as a regular file, never through a link; a file
// given on its own was taken as its link led, and is again.
std::optional<FileSource> relisted(const TransferItem &record)
{
    std::optional<FileSource> file = DroppedItemsIndexer::fileAt(*record.sourcePath());
    if (!file || (file->followsLink && !record.sourceFolder().isEmpty()))
        return std::nullopt;
    file->folder = record.sourceFolder();
    return file;
}

} // namespace

BatchRetry BatchRetry::of(const QList<TransferItem *> &records)
{
    BatchRetry retry;
    for (const TransferItem *record : records) {
        if (!isUnsent(*record))
            continue;
        if (std::optional<FileSource> file = relisted(*record))
            retry.files.append(std::move(*file));
        else
            retry.leftOut.append(*record->sourcePath());
    }
    return retry;
}

bool BatchRetry::isUnsent(const TransferItem &record)
{
    return record.direction() == TransferDirection::sending
        && record.status() != TransferStatus::completed && record.sourcePath();
}

qsizetype BatchRetry::unsentCount(const QList<TransferItem *> &records)
{
    return std::count_if(records.cbegin(), records.cend(),
                         [](const TransferItem *record) { return isUnsent(*record); });
}

QString BatchRetry::leftOutNotice() const
{
    if (leftOut.isEmpty())
        return {};
    if (leftOut.size() == 1)
        return QStringLiteral("1 file is no longer there and was left out");
    return QStringLiteral("%1 files are no longer there and were left out")
        .arg(formatCount(leftOut.size()));
}
