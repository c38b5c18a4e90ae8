// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Files that hold a secret of this installation, such as its private key: readable by the
// user alone from the moment they exist, replaced whole or not at all, and read back only while
// they are still the user's alone.
namespace PrivateFile {

struct Contents
{
    enum class State {
        Missing,
        // The file is there but may have been seen or changed by someone else: a link, not a
        // regular file, another owner, or access for others.
        Refused,
        Unreadable,
        Read,
    };
    State state = State::Missing;
    QByteArray bytes;
    // Why the file was refused or could not be read; never any of its contents.
    QString problem;
};

// Writes bytes to a new file beside path, created with access for the user alone, and renames
// it over path once it is on the disk. False with *error set when that failed; path is then
// as it was.
bool write(const QString &path, const QByteArray &bytes, QString *error);

// Reads a file written by write(), or says why it is not used.
Contents read(const QString &path);

} // namespace PrivateFile
