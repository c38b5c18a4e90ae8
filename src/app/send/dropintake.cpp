// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/send/dropintake.h"

#include "app/send/filesourcesink.h"
#include "core/models/transferitem.h"
#include "core/services/droppeditemsindexer.h"

#include <QStringList>

#include <algorithm>

namespace {

// Refusals stay up longer than the other notices: they ask the user to do something first.
constexpr int refusalMs = 3000;
constexpr int noticeMs = 2000;

bool isActiveReceive(const TransferItem *record)
{
    return record && record->direction() == TransferDirection::receiving
        && (record->status() == TransferStatus::inProgress
            || record->status() == TransferStatus::pending);
}

} // namespace

QString DropIntake::sendingNotice()
{
    return QStringLiteral("A send is already in progress. Cancel it first.");
}

QString DropIntake::receivingNotice()
{
    return QStringLiteral("A file is being received. Wait for it to complete.");
}

QString DropIntake::nothingFoundNotice()
{
    return QStringLiteral("No files found in the dropped items.");
}

QString DropIntake::_refusal() const
{
    if (!m_service)
        return {};
    if (m_service->isSending())
        return sendingNotice();
    const QList<TransferItem *> transfers = m_service->transfers();
    if (std::any_of(transfers.cbegin(), transfers.cend(), isActiveReceive))
        return receivingNotice();
    return {};
}

void DropIntake::drop(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    if (const QString refusal = _refusal(); !refusal.isEmpty()) {
        Q_EMIT notice(refusal, refusalMs);
        return;
    }
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    ++m_running;
    if (m_running == 1)
        Q_EMIT scanningChanged();
    Q_EMIT accepted();
    DroppedItemsIndexer::indexInBackground(
        paths, this, [this](const QList<FileSource> &found) { _finish(found); });
}

void DropIntake::_finish(const QList<FileSource> &found)
{
    if (found.isEmpty())
        Q_EMIT notice(nothingFoundNotice(), noticeMs);
    else if (auto *sink = dynamic_cast<FileSourceSink *>(m_target.data()))
        sink->mergeFiles(found);
    --m_running;
    if (m_running == 0)
        Q_EMIT scanningChanged();
}
