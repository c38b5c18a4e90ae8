// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/savetree.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>
#include <vector>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

SaveTree::Outcome failure(const QString &reason)
{
    return {false, false, reason};
}

SaveTree::Outcome taken()
{
    return {false, true, {}};
}

SaveTree::Outcome created()
{
    return {true, false, {}};
}

#ifdef Q_OS_WIN

// Without descriptors, each level is checked by its path: neither a link nor a junction is
// walked through.
bool isLink(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.isJunction();
}

#else

QString errnoText()
{
    return qt_error_string(errno);
}

// A folder's device and inode: the folder itself, whatever its name and wherever it was moved.
using FolderIdentity = std::pair<dev_t, ino_t>;

// Of an open folder; none for a descriptor that is not open or cannot be looked at.
std::optional<FolderIdentity> identityOf(int folder)
{
    struct stat status;
    if (folder < 0 || ::fstat(folder, &status) != 0)
        return std::nullopt;
    return FolderIdentity {status.st_dev, status.st_ino};
}

// A file without a name is named through its entry under /proc, which needs no privilege; where
// there is no such entry, or no such file, every file is created under its name. Tests and
// benchmarks take that way everywhere with the environment variable PEBBLECAST_NAMED_FILES set to
// 1, as on a file system that has no files without a name; it is read for every tree.
bool canNameUnnamedFiles()
{
#ifdef O_TMPFILE
    static const bool named = ::access("/proc/self/fd", X_OK) == 0;
    return named && qEnvironmentVariableIntValue("PEBBLECAST_NAMED_FILES") != 1;
#else
    return false;
#endif
}

// The names in the open folder, read through a descriptor of its own; none when it cannot be
// read.
std::optional<QSet<QByteArray>> readNames(int folder)
{
    FileDescriptor own(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR *entries = own.get() < 0 ? nullptr : ::fdopendir(own.get());
    if (!entries)
        return std::nullopt;
    own.release();
    QSet<QByteArray> names;
    const dirent *entry;
    while ((errno = 0, entry = ::readdir(entries)))
        names.insert(QByteArray(entry->d_name));
    const bool complete = errno == 0;
    ::closedir(entries);
    return complete ? std::optional(std::move(names)) : std::nullopt;
}

#endif

} // namespace

#ifdef Q_OS_WIN

QString SaveTree::fullPath(const QString &relativePath) const
{
    return m_root + QDir::separator() + relativePath;
}

SaveTree::SaveTree(QString root)
    : m_root(std::move(root))
    , m_naming(Naming::Named)
{ }

// Opens the folders of the parts one by one from the root, and with made, creates the missing
// ones and records them there; empty on success, else the reason.
QString SaveTree::walkFolders(const QStringList &parts, MadeFolders *made) const
{
    QString relative;
    qsizetype folder = MadeFolders::s_root;
    for (const QString &part : parts) {
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const QString path = fullPath(relative);
        if (made) {
            folder = made->below(folder, part);
            if (QDir(m_root).mkdir(relative))
                made->markMade(folder);
        }
        if (isLink(path) || !QFileInfo(path).isDir())
            return QStringLiteral("%1 is not a folder").arg(path);
    }
    return {};
}

SaveTree::Outcome SaveTree::makeFolder(const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const QString error = walkFolders(parts.mid(0, parts.size() - 1), nullptr);
    if (!error.isEmpty())
        return failure(error);
    if (QDir(m_root).mkdir(relativePath)) {
        m_made.markMade(m_made.at(parts));
        return created();
    }
    if (isTaken(relativePath))
        return taken();
    return failure(QStringLiteral("Could not create the folder"));
}

SaveTree::Outcome SaveTree::createFile(const QString &relativePath, SaveFile &file)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const QString error = walkFolders(parts.mid(0, parts.size() - 1), &m_made);
    if (!error.isEmpty())
        return failure(error);
    file.file().setFileName(fullPath(relativePath));
    if (file.file().open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return created();
    if (isTaken(relativePath))
        return taken();
    return failure(file.file().errorString());
}

SaveTree::Outcome SaveTree::openFile(const QString &relativePath, SaveFile &file)
{
    return createFile(relativePath, file);
}

SaveTree::Outcome SaveTree::nameFile(const QString &, SaveFile &) const
{
    return created();
}

// exists() follows links; a dangling link counts as well. Asked first, the link's own status
// also answers exists(), so a free name costs one look-up.
bool SaveTree::isTaken(const QString &relativePath) const
{
    const QFileInfo info(fullPath(relativePath));
    return info.isSymLink() || info.exists();
}

// Without descriptors each folder is reached by its path, checked not to be a link or junction
// when it is entered.
void SaveTree::removeMadeFolders()
{
    QString relative;
    // The length of relative before each folder entered.
    std::vector<qsizetype> lengths;
    const auto stepOut = [&] {
        relative.truncate(lengths.back());
        lengths.pop_back();
    };
    m_made.walk(
        [&](const QString &name) {
            lengths.push_back(relative.size());
            relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + name;
            const QString path = fullPath(relative);
            if (!isLink(path) && QFileInfo(path).isDir())
                return true;
            stepOut();
            return false;
        },
        [&](const QString &, bool made) {
            if (made)
                QDir(m_root).rmdir(relative);
            stepOut();
            return true;
        });
    m_made = MadeFolders();
}

#else

SaveTree::SaveTree(QString root)
    : m_rootFolder(std::make_shared<const FileDescriptor>(
        ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)))
    , m_rootError(m_rootFolder->get() < 0 ? errnoText() : QString())
    , m_root(std::move(root))
    , m_naming(canNameUnnamedFiles() ? Naming::Untried : Naming::Named)
    , m_longestName(m_rootFolder->get() < 0 ? -1 : ::fpathconf(m_rootFolder->get(), _PC_NAME_MAX))
{ }

// The descriptor of the folder that the parts name below the root, each part opened relative
// to its parent and without following a link; with made, a missing part is created first and
// recorded there. Without parts it is the root's own descriptor, else the one kept in opened.
// -1 when a part could not be opened or made, with errno telling why.
int SaveTree::openFolders(const QStringList &parts, MadeFolders *made, FileDescriptor &opened) const
{
    int folder = m_rootFolder->get();
    qsizetype recorded = MadeFolders::s_root;
    for (const QString &part : parts) {
        const QByteArray name = QFile::encodeName(part);
        if (made) {
            recorded = made->below(recorded, part);
            if (::mkdirat(folder, name.constData(), 0777) == 0)
                made->markMade(recorded);
            else if (errno != EEXIST)
                return -1;
        }
        opened.reset(
            ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        folder = opened.get();
        if (folder < 0)
            return -1;
    }
    return folder;
}

// The folder that holds the relative path, opened as openFolders opens it, and in name the
// path's last part as the system spells it; null when a part could not be opened or made, with
// errno telling why.
std::shared_ptr<const FileDescriptor>
SaveTree::openParent(const QString &relativePath, MadeFolders *made, QByteArray &name) const
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    name = QFile::encodeName(parts.last());
    FileDescriptor opened;
    if (openFolders(parts.mid(0, parts.size() - 1), made, opened) < 0)
        return nullptr;
    if (opened.get() < 0)
        return m_rootFolder;
    return std::make_shared<const FileDescriptor>(std::move(opened));
}

SaveTree::Outcome SaveTree::makeFolder(const QString &relativePath)
{
    if (m_rootFolder->get() < 0)
        return failure(m_rootError);
    QByteArray name;
    const std::shared_ptr<const FileDescriptor> parent = openParent(relativePath, nullptr, name);
    if (!parent)
        return failure(errnoText());
    if (::mkdirat(parent->get(), name.constData(), 0777) == 0) {
        m_made.markMade(m_made.at(relativePath.split(QLatin1Char('/'))));
        return created();
    }
    if (errno == EEXIST)
        return taken();
    return failure(errnoText());
}

// O_EXCL with O_CREAT never opens what is there, a link included; O_NOFOLLOW says so as well.
// The file keeps the folder it was made in, to be removed from there.
SaveTree::Outcome SaveTree::createFile(const QString &relativePath, SaveFile &file)
{
    if (m_rootFolder->get() < 0)
        return failure(m_rootError);
    QByteArray name;
    std::shared_ptr<const FileDescriptor> parent = openParent(relativePath, &m_made, name);
    if (!parent)
        return failure(errnoText());
    const int fd = ::openat(parent->get(), name.constData(),
                            O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? taken() : failure(errnoText());
    file.adopt(fd);
    file.setPlace(std::move(parent), name);
    return created();
}

SaveTree::Outcome SaveTree::openFile(const QString &relativePath, SaveFile &file)
{
#ifdef O_TMPFILE
    if (m_naming != Naming::Named && m_rootFolder->get() >= 0) {
        QByteArray name;
        const std::shared_ptr<const FileDescriptor> parent =
            openParent(relativePath, &m_made, name);
        if (!parent)
            return failure(errnoText());
        // A name is looked at only once the data is in: one that is too long for the file
        // system fails now, before any data comes for it, as creating the file would.
        if (m_longestName >= 0 && name.size() > m_longestName)
            return failure(qt_error_string(ENAMETOOLONG));
        const int fd = ::openat(parent->get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_naming = Naming::Unnamed;
            file.adopt(fd);
            return created();
        }
        // A file system without such files says so; a system older than them takes the
        // request for one to open the folder. Once files were opened without a name, all of
        // them must be, or one would never get its name.
        if ((errno != EOPNOTSUPP && errno != EISDIR) || m_naming == Naming::Unnamed)
            return failure(errnoText());
        m_naming = Naming::Named;
    }
#endif
    return createFile(relativePath, file);
}

// linkat never replaces what is there, a link included. Recent Linux names a file from its own
// descriptor when the program opened it without a name; elsewhere that takes a privilege, and
// the file's entry under /proc names it without any. The file keeps the folder it was named in,
// to be removed from there.
SaveTree::Outcome SaveTree::nameFile(const QString &relativePath, SaveFile &file) const
{
    if (m_naming != Naming::Unnamed)
        return created();
    QByteArray name;
    std::shared_ptr<const FileDescriptor> parent = openParent(relativePath, nullptr, name);
    if (!parent)
        return failure(errnoText());
    if (!linkUnnamed(file.handle(), parent->get(), name.constData()))
        return errno == EEXIST ? taken() : failure(errnoText());
    file.setPlace(std::move(parent), name);
    return created();
}

// A system that does not name from the descriptor answers ENOENT, or EPERM; the first time, the
// way through /proc is taken and kept.
bool SaveTree::linkUnnamed(int fd, int folder, const char *name) const
{
    if (m_namesByDescriptor) {
        if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT && errno != EPERM)
            return false;
    }
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, source.constData(), folder, name, AT_SYMLINK_FOLLOW) != 0)
        return false;
    m_namesByDescriptor = false;
    return true;
}

// Looked up in its folder, opened as the other steps open it, and without following a link at
// the end either: a dangling link is taken as well. Where a folder on the way is missing or
// cannot be entered, a link included, the name is free: creating the file there makes the
// folder, or fails.
bool SaveTree::isTaken(const QString &relativePath) const
{
    const qsizetype slash = relativePath.indexOf(QLatin1Char('/'));
    if (slash > 0 && m_made.isMade(MadeFolders::s_root, relativePath.left(slash)))
        return false;
    if (slash < 0 && m_rootFolder->get() >= 0) {
        if (!m_rootNamesRead) {
            m_rootNamesRead = true;
            m_rootNames = readNames(m_rootFolder->get());
        }
        if (m_rootNames)
            return m_rootNames->contains(QFile::encodeName(relativePath));
    }
    QByteArray name;
    const std::shared_ptr<const FileDescriptor> parent = openParent(relativePath, nullptr, name);
    struct stat status;
    return parent && ::fstatat(parent->get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// A folder is entered by its name from its parent's descriptor, never through a link, and left
// through its "..", which must be the folder it was entered from: a folder moved elsewhere
// meanwhile ends the walk instead of leading it out of the tree. Two descriptors are open at a
// time whatever the depth. A made folder is removed from its parent once left, when empty.
void SaveTree::removeMadeFolders()
{
    FileDescriptor current(
        m_rootFolder->get() < 0 ? -1 : ::fcntl(m_rootFolder->get(), F_DUPFD_CLOEXEC, 0));
    // The folders entered, from the root down.
    std::vector<FolderIdentity> entered;
    const std::optional<FolderIdentity> root = identityOf(current.get());
    if (root) {
        entered.push_back(*root);
        m_made.walk(
            [&](const QString &name) {
                FileDescriptor folder(::openat(current.get(), QFile::encodeName(name).constData(),
                                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                const std::optional<FolderIdentity> identity = identityOf(folder.get());
                if (!identity)
                    return false;
                entered.push_back(*identity);
                current = std::move(folder);
                return true;
            },
            [&](const QString &name, bool made) {
                entered.pop_back();
                FileDescriptor parent(
                    ::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                if (identityOf(parent.get()) != entered.back())
                    return false;
                current = std::move(parent);
                if (made)
                    ::unlinkat(current.get(), QFile::encodeName(name).constData(), AT_REMOVEDIR);
                return true;
            });
    }
    m_made = MadeFolders();
}

#endif
