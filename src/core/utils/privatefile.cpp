// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/privatefile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Far above any key or certificate, so that a file that grew by mistake is not read whole.
constexpr qint64 maxBytes = 64 * 1024;

QString systemError(int code)
{
    return qt_error_string(code);
}

#ifdef Q_OS_WIN

// The user's profile folder, where the settings live, is the user's alone by its access list.
int createExclusive(const QString &path)
{
    int descriptor = -1;
    _wsopen_s(&descriptor, reinterpret_cast<const wchar_t *>(path.utf16()),
              _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    return descriptor;
}

int openForReading(const QString &path)
{
    int descriptor = -1;
    _wsopen_s(&descriptor, reinterpret_cast<const wchar_t *>(path.utf16()), _O_RDONLY | _O_BINARY,
              _SH_DENYWR, 0);
    return descriptor;
}

QString accessProblem(int)
{
    return QString();
}

bool syncToDisk(int descriptor)
{
    return _commit(descriptor) == 0;
}

qint64 writeSome(int descriptor, const char *data, qint64 length)
{
    return _write(descriptor, data, unsigned(std::min<qint64>(length, 1 << 30)));
}

qint64 readSome(int descriptor, char *data, qint64 length)
{
    return _read(descriptor, data, unsigned(length));
}

void closeFile(int descriptor)
{
    _close(descriptor);
}

#else

// O_EXCL never opens what is already there, a link included, and the mode makes the file the
// user's alone before a single byte is in it.
int createExclusive(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
}

int openForReading(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

// Checked on the open file itself, so that what is read is what was checked.
QString accessProblem(int descriptor)
{
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0)
        return systemError(errno);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users have access to it (mode %1)")
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

bool syncToDisk(int descriptor)
{
    return ::fsync(descriptor) == 0;
}

qint64 writeSome(int descriptor, const char *data, qint64 length)
{
    return ::write(descriptor, data, size_t(length));
}

qint64 readSome(int descriptor, char *data, qint64 length)
{
    return ::read(descriptor, data, size_t(length));
}

void closeFile(int descriptor)
{
    ::close(descriptor);
}

#endif

bool writeAll(int descriptor, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = writeSome(descriptor, bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The temporary file of one write: a fixed name beside the target, since a name taken by a
// write that was cut short is removed and taken again.
QString temporaryPath(const QString &path)
{
    return path + QStringLiteral(".new");
}

} // namespace

namespace PrivateFile {

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString temporary = temporaryPath(path);
    int descriptor = createExclusive(temporary);
    if (descriptor < 0 && errno == EEXIST) {
        QFile::remove(temporary);
        descriptor = createExclusive(temporary);
    }
    if (descriptor < 0) {
        *error = QStringLiteral("could not create %1: %2").arg(temporary, systemError(errno));
        return false;
    }
    const bool written = writeAll(descriptor, bytes) && syncToDisk(descriptor);
    const int code = errno;
    closeFile(descriptor);
    std::error_code renameError;
    if (written)
        std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                                QFile::encodeName(path).toStdString(), renameError);
    if (!written || renameError) {
        *error =
            QStringLiteral("could not write %1: %2")
                .arg(path,
                     written ? QString::fromStdString(renameError.message()) : systemError(code));
        QFile::remove(temporary);
        return false;
    }
    return true;
}

Contents read(const QString &path)
{
    Contents contents;
    const int descriptor = openForReading(path);
    if (descriptor < 0) {
        const int code = errno;
        if (code == ENOENT)
            return contents;
        contents.state = code == ELOOP ? Contents::State::Refused : Contents::State::Unreadable;
        contents.problem =
            code == ELOOP ? QStringLiteral("it is a symbolic link") : systemError(code);
        return contents;
    }
    contents.problem = accessProblem(descriptor);
    if (!contents.problem.isEmpty()) {
        closeFile(descriptor);
        contents.state = Contents::State::Refused;
        return contents;
    }
    contents.bytes.resize(maxBytes + 1);
    qint64 total = 0;
    qint64 got = 0;
    do {
        got = readSome(descriptor, contents.bytes.data() + total, contents.bytes.size() - total);
        if (got > 0)
            total += got;
    } while ((got > 0 || (got < 0 && errno == EINTR)) && total < contents.bytes.size());
    const int code = errno;
    closeFile(descriptor);
    if (got < 0 || total > maxBytes) {
        contents.bytes.fill('\0');
        contents.bytes.clear();
        contents.state = Contents::State::Unreadable;
        contents.problem = got < 0 ? systemError(code)
                                   : QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
        return contents;
    }
    contents.bytes.truncate(total);
    contents.state = Contents::State::Read;
    return contents;
}

} // namespace PrivateFile
