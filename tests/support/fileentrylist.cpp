// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fileentrylist.h"

#include <QVariantMap>

QList<FileEntry> fileEntryList(const QVariantList &files)
{
    QList<FileEntry> entries;
    for (const QVariant &file : files) {
        const QVariantMap map = file.toMap();
        entries.append({map.value(QStringLiteral("name")).toString(),
                        map.value(QStringLiteral("size")).toLongLong()});
    }
    return entries;
}
