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
    // Not blocking: opening a pipe would otherwise wait for a writer, on the event loop, where
    // neither a time limit nor a cancellation could end the wait. No terminal becomes the
    // program's by being opened.
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (m_followsLink ? 0 : O_NOFOLLOW);
    FileDescriptor file(::open(QFile::encodeName(fileName()).constData(), flags));
    if (file.get() < 0) {
        if (errno == ELOOP && !m_followsLink)
            return refuse(QStringLiteral("Replaced by a link since it was listed"));
        return refuse(qt_error_string(errno));
    }
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0)
        return refuse(qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return refuse(QStringLiteral("Not a regular file"));
    if (m_identity && *m_identity != FileIdentity::of(status))
        return refuse(FileIdentity::replacedReason());
    // Reads of the file wait for their data as reads of a file do.
    if (::fcntl(file.get(), F_SETFL, 0) != 0)
        return refuse(qt_error_string(errno));
    if (!QFile::open(file.get(), mode, AutoCloseHandle))
        return false;
    file.release();
    return true;
}

#endif

bool ListedFile::refuse(const QString &reason)
{
    setErrorString(reason);
    return false;
}
