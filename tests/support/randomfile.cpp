// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/randomfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <vector>

bool writeRandomFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly))
        return false;
    constexpr qsizetype blockWords = 256 * 1024;
    constexpr qint64 blockBytes = blockWords * qint64(sizeof(quint32));
    std::vector<quint32> block(blockWords);
    for (qint64 left = size; left > 0; left -= blockBytes) {
        QRandomGenerator::global()->fillRange(block.data(), blockWords);
        const qint64 length = std::min(left, blockBytes);
        if (file.write(reinterpret_cast<const char *>(block.data()), length) != length)
            return false;
    }
    return true;
}
