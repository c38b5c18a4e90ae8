// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/randomfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

QByteArray writeRandomFile(const QString &path, qint64 size)
{
    QByteArray content(size, Qt::Uninitialized);
    for (char &byte : content)
        byte = char(QRandomGenerator::global()->generate());
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != size)
        return {};
    return content;
}
