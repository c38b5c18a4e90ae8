// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/unwritablefile.h"

#include <QDir>
#include <QFile>

QString createUnwritableFile(const QString &folder, const QByteArray &contents)
{
    // 251 characters: the longest names allowed are 255, and ".lock" or a save file's
    // ".XXXXXX" suffix goes beyond that.
    const QString path =
        QDir(folder).filePath(QString(247, QLatin1Char('s')) + QStringLiteral(".ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return {};
    return path;
}
