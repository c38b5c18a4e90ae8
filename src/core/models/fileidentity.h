// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

// Which file a path led to when it was listed: its device and inode, which no other file shares
// while it exists. Opening the path again is checked against it, so that what is sent is the file
// that was listed, not whatever has been put under its name since.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;

    // Why a path that now leads to another file or folder than the listed one is not taken.
    static QString replacedReason() { return QStringLiteral("Replaced since it was listed"); }

#ifndef Q_OS_WIN
    // The identity of what stat, lstat or fstat described.
    static FileIdentity of(const struct stat &status)
    {
        return {quint64(status.st_dev), quint64(status.st_ino)};
    }
#endif
};
