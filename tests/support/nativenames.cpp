// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/nativenames.h"

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

bool createNative(const QByteArray &path, bool folder)
{
    if (folder)
        return ::mkdir(path.constData(), 0700) == 0;
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return file >= 0 && ::close(file) == 0;
}

bool removeTree(const QString &path)
{
    const auto removeEntry = [](const char *entry, const struct stat *, int, FTW *) {
        return std::remove(entry);
    };
    return ::nftw(QFile::encodeName(path).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}
