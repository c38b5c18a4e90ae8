/*
 * Holds the files a peer offers and settles the decision and the batch once each. accept, reject
 * and withdraw all go through settle, so the first call wins and the others return false. The size
 * and folder totals are worked out from the file list at each call.
 */
#include "core/models/incomingrequest.h"

#include "core/services/conflictresolver.h"

#include <QSet>

#include <QtNumeric>
#include <limits>

IncomingRequest::IncomingRequest(const QString &senderName, const FileEntryList &files,
                                 QObject *parent)
    : QObject(parent)
    , m_senderName(senderName)
    , m_files(files)
{ }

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

qsizetype IncomingRequest::folderCount() const
{
    QSet<QString> folders;
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        const std::optional<QStringList> parts = ConflictResolver::folderParts(m_files.name(index));
        // The last part is the file itself, so only the shorter runs of parts are folders. Parts
        // a, b, c.txt give "a" and "a/b"; a second file with parts a, d.txt adds nothing new to
        // the set.
        for (qsizetype depth = 1; parts && depth < parts->size(); ++depth)
            folders.insert(parts->first(depth).join(QLatin1Char('/')));
    }
    return folders.size();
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

bool IncomingRequest::settle(Decision decision)
{
    if (m_decision != Decision::open)
        return false;
    // Stored before the signal, so that a slot reading decision() sees the answer and a nested
    // attempt to settle fails.
    m_decision = decision;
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
