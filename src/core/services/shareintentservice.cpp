// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/shareintentservice.h"

#include <utility>

ShareIntentService::ShareIntentService(QObject *parent)
    : QObject(parent)
{ }

QList<FileSource> ShareIntentService::consumePendingFileSources()
{
    const bool hadFiles = hasPendingFiles();
    // Emptied before the signal, so listeners already see nothing pending.
    QList<FileSource> taken = std::exchange(m_pending, {});
    if (hadFiles)
        Q_EMIT hasPendingFilesChanged();
    return taken;
}

void ShareIntentService::addFileSources(const QList<FileSource> &sources)
{
    if (sources.isEmpty())
        return;
    const bool hadFiles = hasPendingFiles();
    m_pending.append(sources);
    if (!hadFiles)
        Q_EMIT hasPendingFilesChanged();
    Q_EMIT changed();
}
