// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// One file announced in a transfer header: its plain name and its declared size in bytes.
struct FileEntry
{
    QString name;
    qint64 size = 0;

    friend bool operator==(const FileEntry &, const FileEntry &) = default;
};
