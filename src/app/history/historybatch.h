// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/transferstatus.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

class PeerNames;
class TransferItem;

// One send or receive as the history shows it: its records that the history keeps, in the list's
// order, and what its row says of them, taken when the batch is gathered. Its records have
// ended, so nothing of it moves on by itself.
struct HistoryBatch
{
    // The batch's identifier; a record stored without one is a batch of its own, under its id.
    QString key = {};
    QList<TransferItem *> records = {};
    TransferDirection direction = TransferDirection::sending;
    QString peerName = {};
    // When its earliest record started.
    QDateTime startTime = {};
    qint64 totalBytes = 0;
    qsizetype completed = 0;
    qsizetype failed = 0;
    qsizetype cancelled = 0;
    // Files sent that did not arrive and can go again (BatchRetry::isUnsent).
    qsizetype unsent = 0;

    // Failed when any file failed, else cancelled when any was, else completed.
    TransferStatus outcome() const;
    // "Done", "Failed" or "Cancelled" when every file ended alike, else how many failed
    // ("2 failed") or, with none failed, how many were cancelled.
    QString outcomeLabel() const;
    // A single file's name and size ("notes.txt  ·  2.0 KB"), else how many files and their
    // total size ("5 files  ·  12.30 MB").
    QString summary() const;
    // The start in local time: "14 Mar 2025, 14:05".
    QString whenLabel() const;

    // The key of the batch a record belongs to.
    static QString keyOf(const TransferItem &record);

    bool operator==(const HistoryBatch &other) const = default;

    // The records, in the list's order, gathered into batches in the order of each batch's first
    // record; names tells under which name each batch's peer is shown.
    static QList<HistoryBatch> gathered(const QList<TransferItem *> &records,
                                        const PeerNames &names);

private:
    void add(TransferItem *record);
};
Q_DECLARE_METATYPE(HistoryBatch)
