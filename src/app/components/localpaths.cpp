// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/localpaths.h"

#include <QDir>
#include <QFileInfo>

QString LocalPaths::fromUrl(const QUrl &url)
{
    return QDir::toNativeSeparators(url.toLocalFile());
}

QUrl LocalPaths::toUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

QString LocalPaths::lastFolder() const
{
    return m_lastFolder.isEmpty() ? QDir::toNativeSeparators(QDir::homePath()) : m_lastFolder;
}

void LocalPaths::remember(const QList<QUrl> &urls)
{
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return;
    m_lastFolder =
        QDir::toNativeSeparators(QFileInfo(urls.constFirst().toLocalFile()).absolutePath());
    Q_EMIT lastFolderChanged();
}

QString LocalPaths::shortened(const QString &path)
{
    const QStringList parts =
        QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.size() <= 3)
        return path;
    return QStringLiteral("\u2026/") + parts.sliced(parts.size() - 2).join(QLatin1Char('/'));
}
