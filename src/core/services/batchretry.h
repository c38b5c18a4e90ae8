// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/filesource.h"

#include <QList>
#include <QStringList>

class TransferItem;

// The files of a sent batch that did not arrive, listed again from where they were read, to go
// as a new batch with their names and folders as before. A file that arrived is never among
// them. Each is taken as it is now, checked as any file to send is: a file changed since goes
// with its new size and contents; one that is gone, or that is no longer a regular file where
// it was listed, is left out and named by its path.
struct BatchRetry
{
    QList<FileSource> files;
    // The paths of the files left out, in batch order.
    QStringList leftOut;

    // "1 file is no longer there and was left out", "3 files are no longer there and were left
    // out"; empty when none was.
    QString leftOutNotice() const;

    // The records of one batch, in batch order; records received are passed over.
    static BatchRetry of(const QList<TransferItem *> &records);
    // Whether the record is of a file sent that did not arrive and could be sent again, had it
    // not gone since: one read from a path.
    static bool isUnsent(const TransferItem &record);
    static qsizetype unsentCount(const QList<TransferItem *> &records);
};
