// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/filesource.h"

#include "core/models/listedfile.h"

std::unique_ptr<QIODevice> FileSource::openRead(QString *errorText) const
{
    if (streamFactory)
        return streamFactory();
    if (path)
        return std::make_unique<ListedFile>(*path, identity, followsLink);
    *errorText = QStringLiteral("FileSource has neither streamFactory nor path");
    return nullptr;
}

QString FileSource::below(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}
