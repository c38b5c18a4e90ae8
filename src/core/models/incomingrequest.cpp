// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/incomingrequest.h"

#include "core/services/conflictresolver.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

IncomingRequest::IncomingRequest(const QString &senderName, const FileEntryList &files,
                                 QObject *parent)
    : QObject(parent)
    , m_senderName(senderName)
    , m_files(files)
{
    m_open.start();
}

IncomingRequest::IncomingRequest(const QString &senderName, const QList<FileEntry> &files,
                                 QObject *parent)
    : IncomingRequest(senderName, FileEntryList(files), parent)
{ }

qint64 IncomingRequest::totalSize() const
{
    // The sizes come from the peer: a sum beyond 64 bits stays at the largest value instead of
    // wrapping round to a small or negative one.
    qint64 total = 0;
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        if (qAddOverflow(total, m_files.fileSize(index), &total))
            return std::numeric_limits<qint64>::max();
    }
    return total;
}

// The folders are the nodes of the tree the names make, counted without a text per folder: a
// name's folder path ("photos/2024/" of "photos/2024/a.jpg") is a view into the header's bytes,
// and once the paths are sorted, the folders a path shares with any other are exactly those it
// shares with the path just before it. Each path adds the folders it has beyond that.
qsizetype IncomingRequest::folderCount() const
{
    QList<QByteArrayView> folderPaths;
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        if (!ConflictResolver::folderParts(m_files.name(index)))
            continue;
        const QByteArrayView name = m_files.nameUtf8(index);
        folderPaths.append(name.first(name.lastIndexOf('/') + 1));
    }
    std::sort(folderPaths.begin(), folderPaths.end());
    qsizetype count = 0;
    QByteArrayView previous;
    for (const QByteArrayView path : std::as_const(folderPaths)) {
        const auto shared =
            std::mismatch(path.begin(), path.end(), previous.begin(), previous.end());
        count += std::count(shared.first, path.end(), '/');
        previous = path;
    }
    return count;
}

bool IncomingRequest::accept()
{
    return settle(Decision::accepted);
}

bool IncomingRequest::reject()
{
    return settle(Decision::declined);
}

bool IncomingRequest::withdraw()
{
    return settle(Decision::withdrawn);
}

void IncomingRequest::cancel()
{
    Q_EMIT cancelRequested();
}

bool IncomingRequest::settle(Decision decision)
{
    if (m_decision != Decision::open)
        return false;
    m_decision = decision;
    m_waited = std::chrono::milliseconds(m_open.elapsed());
    Q_EMIT decided(decision);
    return true;
}

void IncomingRequest::reportBatch(const QList<TransferItem *> &records)
{
    // An empty list counts as reported too.
    if (m_batch)
        return;
    m_batch = records;
    Q_EMIT batchReported(records);
}

void IncomingRequest::reportFailure(const QString &reason)
{
    Q_EMIT failed(reason);
}
