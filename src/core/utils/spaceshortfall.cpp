// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/spaceshortfall.h"

#include "core/utils/formatbytes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

std::optional<QString> spaceShortfall(qint64 needed, qint64 available)
{
    if (needed <= available) {
        return std::nullopt;
    }
    return QStringLiteral("Needs %1, %2 free").arg(formatBytes(needed), formatBytes(available));
}

std::optional<QString> spaceShortfall(qint64 needed, const QString &folder)
{
    // The receive makes the folder with its parents, on the file system of the first one
    // that exists.
    QFileInfo existing(QDir(folder).absolutePath());
    while (!existing.exists() && !existing.isRoot()) {
        existing.setFile(existing.absolutePath());
    }
    const QStorageInfo storage(existing.absoluteFilePath());
    if (!storage.isValid() || !storage.isReady()) {
        return std::nullopt;
    }
    return spaceShortfall(needed, storage.bytesAvailable());
}
