// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileidentity.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

#ifdef Q_OS_WIN
class QDirIterator;
#else
#include <dirent.h>
#endif

// The regular files and folders in one folder, read entry by entry without following links:
// links, pipes, sockets and devices are passed over. An entry that cannot be taken is listed
// with the reason instead of being passed over in silence: where names are bytes, one that is
// not valid UTF-8, which no receiver can be told and no text path can reach again, and one
// whose kind cannot be read.
class FolderListing
{
    Q_DISABLE_COPY_MOVE(FolderListing)

public:
    struct Entry
    {
        enum class Kind {
            File,
            Folder,
            Refused,
        };

        Kind kind = Kind::Refused;
        // A name that is not valid UTF-8 shows each byte that is not part of a character as
        // \xHH, so that the person can tell which entry it is.
        QString name {};
        // Files only.
        qint64 size = 0;
        // Files and folders, where the system has them.
        std::optional<FileIdentity> identity {};
        // Why a refused entry cannot be taken.
        QString reason {};
    };

    // Opens the folder. A folder found in a listing is given with the identity listed for it: it
    // is then opened only if it still is that folder, and never through a link; a folder given
    // by the person is opened as its path leads, links included.
    explicit FolderListing(const QString &folder,
                           const std::optional<FileIdentity> &listed = std::nullopt);
    ~FolderListing();

    // Takes the next entry in the order the folder holds them; false at the end, or when the
    // folder could not be opened or read on (errorString() then says why).
    bool next(Entry &entry);

    // Empty unless opening or reading the folder failed (Windows: where Qt's listing tells).
    const QString &errorString() const { return m_errorString; }

    // What a path given on its own leads to, a link followed: a regular file, a folder, or
    // refused with the reason (also when it is neither); without a name. *throughLink tells
    // whether the path is a link.
    static Entry lookUp(const QString &path, bool *throughLink);

private:
#ifdef Q_OS_WIN
    std::unique_ptr<QDirIterator> m_entries;
#else
    void open(const QString &folder, const std::optional<FileIdentity> &listed);
    bool describe(const dirent &found, Entry &entry) const;
    void close();

    DIR *m_folder = nullptr;
#endif
    QString m_errorString;
};
