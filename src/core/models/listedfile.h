// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileidentity.h"

#include <QFile>

#include <optional>

// A file to send, read from its path, that opens only as the regular file that was listed there.
// The path may have changed hands since it was listed: another user who can write to its folder
// can put a link to a file of theirs or of someone else's in its place, a pipe that would hold
// the open up until someone writes into it, or a device. So the last part of the path is not
// followed when it is a link (unless the path was given as one), the open does not wait for a
// pipe's other end, and what it opened must be a regular file, the listed one where that is
// known; anything else fails the open with its reason, which errorString() gives.
class ListedFile : public QFile
{
    Q_OBJECT

public:
    ListedFile(const QString &path, std::optional<FileIdentity> identity, bool followsLink);

    // For reading only.
    bool open(OpenMode mode) override;

#ifndef Q_OS_WIN
    // Opens the path for reading as open() does, checked the same way, and returns the
    // descriptor, which the caller closes; -1 with the reason in *reason when it is refused.
    // *status, when given, receives what the check of the descriptor found.
    static int openDescriptor(const QString &path, const std::optional<FileIdentity> &identity,
                              bool followsLink, QString *reason, struct stat *status = nullptr);
#endif

private:
    bool refuse(const QString &reason);

    std::optional<FileIdentity> m_identity;
    bool m_followsLink;
};
