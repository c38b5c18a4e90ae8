// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/folderlisting.h"

#ifdef Q_OS_WIN
#include <QDirIterator>
#include <QFileInfo>
#else
#include "core/utils/filedescriptor.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

QString notFileOrFolder()
{
    return QStringLiteral("Not a regular file or folder");
}

} // namespace

#ifdef Q_OS_WIN

FolderListing::FolderListing(const QString &folder, const std::optional<FileIdentity> &)
    : m_entries(std::make_unique<QDirIterator>(folder,
                                               QDir::Files | QDir::Dirs | QDir::Hidden
                                                   | QDir::System | QDir::NoSymLinks
                                                   | QDir::NoDotAndDotDot))
{ }

FolderListing::~FolderListing() = default;

FolderListing::Entry FolderListing::lookUp(const QString &path, bool *throughLink)
{
    const QFileInfo info(path);
    // Opening a path on Windows follows it as it leads.
    *throughLink = false;
    if (info.isDir())
        return {.kind = Entry::Kind::Folder};
    if (info.isFile())
        return {.kind = Entry::Kind::File, .size = info.size()};
    return {.kind = Entry::Kind::Refused,
            .reason =
                info.exists() ? notFileOrFolder() : QStringLiteral("No such file or directory")};
}

bool FolderListing::next(Entry &entry)
{
    while (m_entries->hasNext()) {
        const QFileInfo found = m_entries->nextFileInfo();
        // Pipes, sockets and devices are listed as system entries; only regular files count.
        if (found.isSymLink())
            continue;
        if (found.isDir()) {
            entry = {.kind = Entry::Kind::Folder, .name = found.fileName()};
            return true;
        }
        if (found.isFile()) {
            entry = {.kind = Entry::Kind::File, .name = found.fileName(), .size = found.size()};
            return true;
        }
    }
    return false;
}

#else

namespace {

// The bytes of a name that is not valid UTF-8 as text: the characters that are valid as they
// are, every other byte as \xHH.
QString shownName(QByteArrayView name)
{
    QString shown;
    while (!name.isEmpty()) {
        const auto lead = quint8(name.front());
        const qsizetype length = lead < 0x80 ? 1
            : (lead & 0xE0) == 0xC0          ? 2
            : (lead & 0xF0) == 0xE0          ? 3
            : (lead & 0xF8) == 0xF0          ? 4
                                             : 0;
        if (length > 0 && length <= name.size() && name.first(length).isValidUtf8()) {
            shown += QString::fromUtf8(name.first(length));
            name = name.sliced(length);
        } else {
            shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper();
            name = name.sliced(1);
        }
    }
    return shown;
}

} // namespace

FolderListing::FolderListing(const QString &folder, const std::optional<FileIdentity> &listed)
{
    open(folder, listed);
}

FolderListing::~FolderListing()
{
    close();
}

void FolderListing::open(const QString &folder, const std::optional<FileIdentity> &listed)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (listed ? O_NOFOLLOW : 0);
    FileDescriptor descriptor(::open(QFile::encodeName(folder).constData(), flags));
    struct stat status = {};
    if (descriptor.get() < 0 && listed && (errno == ELOOP || errno == ENOTDIR)) {
        m_errorString = FileIdentity::replacedReason();
    } else if (descriptor.get() < 0 || (listed && ::fstat(descriptor.get(), &status) != 0)) {
        m_errorString = qt_error_string(errno);
    } else if (listed && FileIdentity::of(status) != *listed) {
        m_errorString = FileIdentity::replacedReason();
    } else if (!(m_folder = ::fdopendir(descriptor.get()))) {
        m_errorString = qt_error_string(errno);
    } else {
        descriptor.release();
    }
}

FolderListing::Entry FolderListing::lookUp(const QString &path, bool *throughLink)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status = {};
    int result = ::lstat(native.constData(), &status);
    *throughLink = result == 0 && S_ISLNK(status.st_mode);
    if (*throughLink)
        result = ::stat(native.constData(), &status);
    if (result != 0)
        return {.kind = Entry::Kind::Refused, .reason = qt_error_string(errno)};
    if (S_ISDIR(status.st_mode))
        return {.kind = Entry::Kind::Folder, .identity = FileIdentity::of(status)};
    if (S_ISREG(status.st_mode)) {
        return {.kind = Entry::Kind::File,
                .size = qint64(status.st_size),
                .identity = FileIdentity::of(status)};
    }
    return {.kind = Entry::Kind::Refused, .reason = notFileOrFolder()};
}

void FolderListing::close()
{
    if (m_folder)
        ::closedir(m_folder);
    m_folder = nullptr;
}

bool FolderListing::next(Entry &entry)
{
    while (m_folder) {
        errno = 0;
        const dirent *found = ::readdir(m_folder);
        if (!found) {
            if (errno != 0)
                m_errorString = qt_error_string(errno);
            close();
            return false;
        }
        if (describe(*found, entry))
            return true;
    }
    return false;
}

// Fills entry for a regular file, a folder or an entry refused with its reason; false for an
// entry that is passed over. The kind that the listing gives spares links and the like a call
// of their own; files and folders are asked for their identity, a file for its size too.
bool FolderListing::describe(const dirent &found, Entry &entry) const
{
    const QByteArrayView name(found.d_name);
    if (name == ".." || name == "."
        || (found.d_type != DT_REG && found.d_type != DT_DIR && found.d_type != DT_UNKNOWN)) {
        return false;
    }
    struct stat status = {};
    if (::fstatat(::dirfd(m_folder), found.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        // Gone since the folder was read: nothing to leave out.
        if (errno == ENOENT)
            return false;
        entry = {.kind = Entry::Kind::Refused,
                 .name = shownName(name),
                 .reason = qt_error_string(errno)};
        return true;
    }
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return false;
    if (!name.isValidUtf8()) {
        entry = {.kind = Entry::Kind::Refused,
                 .name = shownName(name),
                 .reason = QStringLiteral("Name is not valid UTF-8")};
        return true;
    }
    const bool isFile = S_ISREG(status.st_mode);
    entry = {.kind = isFile ? Entry::Kind::File : Entry::Kind::Folder,
             .name = QString::fromUtf8(name),
             .size = isFile ? qint64(status.st_size) : 0,
             .identity = FileIdentity::of(status)};
    return true;
}

#endif
