#include "core/services/savetree.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString fullPath(const QString &root, const QString &relativePath)
{
    return root + QDir::separator() + relativePath;
}

SaveTree::Outcome failure(const QString &reason)
{
    return {false, false, reason};
}

#ifdef Q_OS_WIN

// Without descriptors, each level is checked by its path: neither a link nor a junction is
// walked through.
bool isLink(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.isJunction();
}

// Opens (and with madeFolders creates) the folders of the parts one by one from root; empty
// on success, else the reason.
QString walkFolders(const QString &root, const QStringList &parts, QStringList *madeFolders)
{
    QString relative;
    for (const QString &part : parts) {
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const QString path = fullPath(root, relative);
        if (madeFolders && QDir(root).mkdir(relative))
            madeFolders->append(relative);
        if (isLink(path) || !QFileInfo(path).isDir())
            return QStringLiteral("%1 is not a folder").arg(path);
    }
    return {};
}

#else

// A descriptor closed when it goes out of scope; errno survives the close.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor() { reset(-1); }
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

QString errnoText()
{
    return qt_error_string(errno);
}

// Opens the folder of the parts below root, each part relative to its parent and without
// following a link; with madeFolders, a missing part is created first and recorded. The root
// itself is the user's choice and may be reached through links.
Descriptor openFolders(const QString &root, const QStringList &parts, QStringList *madeFolders)
{
    Descriptor folder(
        ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString relative;
    for (const QString &part : parts) {
        if (folder.get() < 0)
            break;
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const QByteArray name = QFile::encodeName(part);
        if (madeFolders && ::mkdirat(folder.get(), name.constData(), 0777) == 0)
            madeFolders->append(relative);
        else if (madeFolders && errno != EEXIST)
            return Descriptor(-1);
        folder.reset(::openat(folder.get(), name.constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return folder;
}

#endif

} // namespace

namespace SaveTree {

#ifdef Q_OS_WIN

Outcome makeFolder(const QString &root, const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const QString error = walkFolders(root, parts.mid(0, parts.size() - 1), nullptr);
    if (!error.isEmpty())
        return failure(error);
    if (QDir(root).mkdir(relativePath))
        return {true, false, {}};
    const QFileInfo info(fullPath(root, relativePath));
    if (info.exists() || info.isSymLink())
        return {false, true, {}};
    return failure(QStringLiteral("Could not create the folder"));
}

Outcome createFile(const QString &root, const QString &relativePath, QFile &file,
                   QStringList &madeFolders)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const QString error = walkFolders(root, parts.mid(0, parts.size() - 1), &madeFolders);
    if (!error.isEmpty())
        return failure(error);
    const QString path = fullPath(root, relativePath);
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return {true, false, {}};
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return {false, true, {}};
    return failure(file.errorString());
}

bool removeEmptyFolder(const QString &root, const QString &relativePath)
{
    return !isLink(fullPath(root, relativePath)) && QDir(root).rmdir(relativePath);
}

#else

Outcome makeFolder(const QString &root, const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const Descriptor parent = openFolders(root, parts.mid(0, parts.size() - 1), nullptr);
    if (parent.get() < 0)
        return failure(errnoText());
    if (::mkdirat(parent.get(), QFile::encodeName(parts.last()).constData(), 0777) == 0)
        return {true, false, {}};
    if (errno == EEXIST)
        return {false, true, {}};
    return failure(errnoText());
}

// O_EXCL with O_CREAT never opens what is there, a link included; O_NOFOLLOW says so as well.
Outcome createFile(const QString &root, const QString &relativePath, QFile &file,
                   QStringList &madeFolders)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const Descriptor parent = openFolders(root, parts.mid(0, parts.size() - 1), &madeFolders);
    if (parent.get() < 0)
        return failure(errnoText());
    const int fd = ::openat(parent.get(), QFile::encodeName(parts.last()).constData(),
                            O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? Outcome {false, true, {}} : failure(errnoText());
    file.setFileName(fullPath(root, relativePath));
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failure(file.errorString());
    }
    return {true, false, {}};
}

bool removeEmptyFolder(const QString &root, const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const Descriptor parent = openFolders(root, parts.mid(0, parts.size() - 1), nullptr);
    return parent.get() >= 0
        && ::unlinkat(parent.get(), QFile::encodeName(parts.last()).constData(), AT_REMOVEDIR) == 0;
}

#endif

} // namespace SaveTree
