// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/listedfile.h"

#ifndef Q_OS_WIN
#include "core/utils/filedescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#endif

ListedFile::ListedFile(const QString &path, std::optional<FileIdentity> identity, bool followsLink)
    : QFile(path)
    , m_identity(identity)
    , m_followsLink(followsLink)
{ }

#ifdef Q_OS_WIN

// Without descriptors to ask, the path is opened as it is.
bool ListedFile::open(OpenMode mode)
{
    return QFile::open(mode);
}

#else

bool ListedFile::open(OpenMode mode)
{
    QString reason;
    FileDescriptor file(openDescriptor(fileName(), m_identity, m_followsLink, &reason));
    if (file.get() < 0)
        return refuse(reason);
    if (!QFile::open(file.get(), mode, AutoCloseHandle))
        return false;
    file.release();
    return true;
}

int ListedFile::openDescriptor(const QString &path, const std::optional<FileIdentity> &identity,
                               bool followsLink, QString *reason, struct stat *status)
{
    // Not blocking: opening a pipe would otherwise wait for a writer, on the event loop, where
    // neither a time limit nor a cancellation could end the wait. No terminal becomes the
    // program's by being opened.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followsLink ? 0 : O_NOFOLLOW);
    const auto refused = [reason](const QString &why) {
        *reason = why;
        return -1;
    };
    FileDescriptor file(::open(QFile::encodeName(path).constData(), flags));
    if (file.get() < 0) {
        if (errno == ELOOP && !followsLink)
            return refused(QStringLiteral("Replaced by a link since it was listed"));
        return refused(qt_error_string(errno));
    }
    struct stat found = {};
    if (::fstat(file.get(), &found) != 0)
        return refused(qt_error_string(errno));
    if (!S_ISREG(found.st_mode))
        return refused(QStringLiteral("Not a regular file"));
    if (identity && *identity != FileIdentity::of(found))
        return refused(FileIdentity::replacedReason());
#ifndef Q_OS_LINUX
    // Reads of the file wait for their data as reads of a file do. Linux does that for a regular
    // file whatever the flag says (open(2)), which spares a call per file.
    if (::fcntl(file.get(), F_SETFL, 0) != 0)
        return refused(qt_error_string(errno));
#endif
    if (status)
        *status = found;
    return file.release();
}

#endif

bool ListedFile::refuse(const QString &reason)
{
    setErrorString(reason);
    return false;
}
