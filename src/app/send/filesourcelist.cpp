// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/send/filesourcelist.h"

#include "core/services/shareintentservice.h"

FileSourceList::FileSourceList(QObject *parent)
    : QObject(parent)
{ }

int FileSourceList::takePending(ShareIntentService *holder)
{
    if (!holder || !holder->hasPendingFiles())
        return 0;
    QList<FileSource> taken = holder->consumePendingFileSources();
    if (taken.isEmpty())
        return 0;
    m_sources = std::move(taken);
    Q_EMIT changed();
    return count();
}

void FileSourceList::clear()
{
    if (m_sources.isEmpty())
        return;
    m_sources.clear();
    Q_EMIT changed();
}

void FileSourceList::mergeFiles(const QList<FileSource> &incoming)
{
    const QList<FileSource> added = unlisted(m_sources, incoming);
    if (added.isEmpty())
        return;
    m_sources.append(added);
    Q_EMIT changed();
}
