// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/receive/requestfiles.h"

#include "core/models/incomingrequest.h"
#include "core/utils/formatcount.h"

#include <QVariantMap>

#include <algorithm>

QVariantList RequestFiles::of(IncomingRequest *request)
{
    QVariantList files;
    if (!request)
        return files;
    const qsizetype count = std::min(request->fileCount(), listed);
    for (qsizetype i = 0; i < count; ++i) {
        const FileEntry file = request->file(i);
        files.append(
            QVariantMap {{QStringLiteral("name"), file.name}, {QStringLiteral("size"), file.size}});
    }
    return files;
}

QString RequestFiles::moreText(IncomingRequest *request)
{
    const qsizetype more = request ? request->fileCount() - listed : 0;
    return more > 0 ? QStringLiteral("and %1 more").arg(formatCount(more)) : QString();
}
