#include "core/services/savetree.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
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

#endif

} // namespace

QString SaveTree::fullPath(const QString &relativePath) const
{
    return m_root + QDir::separator() + relativePath;
}

#ifdef Q_OS_WIN

SaveTree::SaveTree(QString root)
    : m_root(std::move(root))
{ }

// Opens (and with madeFolders creates) the folders of the parts one by one from the root;
// empty on success, else the reason.
QString SaveTree::walkFolders(const QStringList &parts, QStringList *madeFolders) const
{
    QString relative;
    for (const QString &part : parts) {
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const QString path = fullPath(relative);
        if (madeFolders && QDir(m_root).mkdir(relative))
            madeFolders->append(relative);
        if (isLink(path) || !QFileInfo(path).isDir())
            return QStringLiteral("%1 is not a folder").arg(path);
    }
    return {};
}

SaveTree::Outcome SaveTree::makeFolder(const QString &relativePath) const
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const QString error = walkFolders(parts.mid(0, parts.size() - 1), nullptr);
    if (!error.isEmpty())
        return failure(error);
    if (QDir(m_root).mkdir(relativePath))
        return created();
    if (isTaken(relativePath))
        return taken();
    return failure(QStringLiteral("Could not create the folder"));
}

SaveTree::Outcome SaveTree::createFile(const QString &relativePath, QFile &file,
                                       QStringList &madeFolders) const
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const QString error = walkFolders(parts.mid(0, parts.size() - 1), &madeFolders);
    if (!error.isEmpty())
        return failure(error);
    file.setFileName(fullPath(relativePath));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return created();
    if (isTaken(relativePath))
        return taken();
    return failure(file.errorString());
}

// exists() follows links; a dangling link counts as well. Asked first, the link's own status
// also answers exists(), so a free name costs one look-up.
bool SaveTree::isTaken(const QString &relativePath) const
{
    const QFileInfo info(fullPath(relativePath));
    return info.isSymLink() || info.exists();
}

bool SaveTree::removeEmptyFolder(const QString &relativePath) const
{
    return !isLink(fullPath(relativePath)) && QDir(m_root).rmdir(relativePath);
}

#else

SaveTree::SaveTree(QString root)
    : m_rootFolder(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    , m_rootError(m_rootFolder.get() < 0 ? errnoText() : QString())
    , m_root(std::move(root))
{ }

// The descriptor of the folder that the parts name below the root, each part opened relative
// to its parent and without following a link; with madeFolders, a missing part is created
// first and recorded. Without parts it is the root's own descriptor, else the one kept in
// opened. -1 when a part could not be opened or made, with errno telling why.
int SaveTree::openFolders(const QStringList &parts, QStringList *madeFolders,
                          FileDescriptor &opened) const
{
    int folder = m_rootFolder.get();
    QString relative;
    for (const QString &part : parts) {
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const QByteArray name = QFile::encodeName(part);
        if (madeFolders && ::mkdirat(folder, name.constData(), 0777) == 0)
            madeFolders->append(relative);
        else if (madeFolders && errno != EEXIST)
            return -1;
        opened.reset(
            ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        folder = opened.get();
        if (folder < 0)
            return -1;
    }
    return folder;
}

SaveTree::Outcome SaveTree::makeFolder(const QString &relativePath) const
{
    if (m_rootFolder.get() < 0)
        return failure(m_rootError);
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    FileDescriptor opened;
    const int parent = openFolders(parts.mid(0, parts.size() - 1), nullptr, opened);
    if (parent < 0)
        return failure(errnoText());
    if (::mkdirat(parent, QFile::encodeName(parts.last()).constData(), 0777) == 0)
        return created();
    if (errno == EEXIST)
        return taken();
    return failure(errnoText());
}

// O_EXCL with O_CREAT never opens what is there, a link included; O_NOFOLLOW says so as well.
SaveTree::Outcome SaveTree::createFile(const QString &relativePath, QFile &file,
                                       QStringList &madeFolders) const
{
    if (m_rootFolder.get() < 0)
        return failure(m_rootError);
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    FileDescriptor opened;
    const int parent = openFolders(parts.mid(0, parts.size() - 1), &madeFolders, opened);
    if (parent < 0)
        return failure(errnoText());
    const int fd = ::openat(parent, QFile::encodeName(parts.last()).constData(),
                            O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? taken() : failure(errnoText());
    file.setFileName(fullPath(relativePath));
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failure(file.errorString());
    }
    return created();
}

// Looked up from the root's descriptor, without following a link at the end: a dangling link
// is taken as well.
bool SaveTree::isTaken(const QString &relativePath) const
{
    struct stat status;
    return m_rootFolder.get() >= 0
        && ::fstatat(m_rootFolder.get(), QFile::encodeName(relativePath).constData(), &status,
                     AT_SYMLINK_NOFOLLOW)
        == 0;
}

bool SaveTree::removeEmptyFolder(const QString &relativePath) const
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    FileDescriptor opened;
    const int parent = openFolders(parts.mid(0, parts.size() - 1), nullptr, opened);
    return parent >= 0
        && ::unlinkat(parent, QFile::encodeName(parts.last()).constData(), AT_REMOVEDIR) == 0;
}

#endif
