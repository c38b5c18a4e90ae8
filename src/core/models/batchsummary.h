// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QtGlobal>

class TransferItem;

// Where one batch of transfers stands as a whole: how many files there are, how many arrived,
// whether every file has ended and how, and how far the bytes have come.
struct BatchSummary
{
    enum class Phase {
        Running,
        Complete,
        Interrupted,
    };

    int total = 0;
    int completed = 0;
    // Some record has left pending: the batch's data has started to move.
    bool started = false;
    // Not empty and every record final.
    bool allDone = false;
    // Every record completed (true for no records).
    bool allCompleted = true;
    bool anyCancelledOrFailed = false;
    // The bytes of the files that arrived or are arriving. A file that failed or was cancelled
    // counts none: its partial data is deleted on the receiving side, whatever it had reached.
    qint64 bytesDone = 0;
    // The bytes of every file of the batch, as announced.
    qint64 bytesTotal = 0;
    // Bytes done over bytes announced, 0 to 1; 0 when the sizes add up to less than 1.
    double overallProgress = 0;
    // Whole per cent of the bytes done, rounded down: 100 only once every byte is there.
    int percent = 0;
    Phase phase = Phase::Running;

    static BatchSummary of(const QList<TransferItem *> &records);
    // A batch known only by what was announced, before any record of it exists: files and
    // bytes, none done; ended when it stopped without ever making one.
    static BatchSummary announced(int files, qint64 bytes, bool ended);
};
