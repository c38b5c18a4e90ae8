// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/filesourcereader.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include "core/models/listedfile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
bool readsByDescriptor(const FileSource &source)
{
    return source.path && !source.streamFactory;
}
#endif

} // namespace

FileSourceReader::FileSourceReader(FileSource source)
    : m_source(std::move(source))
    , m_remaining(qMax<qint64>(m_source.size, 0))
{ }

std::optional<QString> FileSourceReader::checkReadable(FileSource &file)
{
#ifdef Q_OS_LINUX
    if (readsByDescriptor(file)) {
        QString reason;
        struct stat status = {};
        const FileDescriptor opened(ListedFile::openDescriptor(*file.path, file.identity,
                                                               file.followsLink, &reason, &status));
        if (opened.get() < 0)
            return reason;
        file.size = qint64(status.st_size);
        file.identity = FileIdentity::of(status);
        return std::nullopt;
    }
#endif
    FileSourceReader reader(file);
    QByteArray first;
    if (reader.readInto(first, 1))
        return std::nullopt;
    return reader.m_reason;
}

bool FileSourceReader::readInto(QByteArray &block, qint64 maxBytes)
{
    if (!_open())
        return false;
    const qsizetype start = block.size();
    const qint64 wanted = qMin(maxBytes, m_remaining);
    block.resize(start + wanted);
    QString error;
    const qint64 got = wanted == 0 ? 0 : _read(block.data() + start, wanted, &error);
    block.truncate(start + qMax<qint64>(got, 0));
    if (got < 0)
        return fail(error);
    return wanted == 0 || advance(got);
}

int FileSourceReader::fileDescriptor()
{
    if (!_open())
        return -1;
#ifdef Q_OS_LINUX
    if (m_file.get() >= 0)
        return m_file.get();
#endif
    const auto *file = qobject_cast<QFile *>(m_stream.get());
    const int descriptor = file ? file->handle() : -1;
    if (descriptor < 0)
        fail(QStringLiteral("not a file with a descriptor"));
    return descriptor;
}

bool FileSourceReader::advance(qint64 count)
{
    if (count == 0)
        return fail(QStringLiteral("file is shorter than announced"));
    m_remaining -= count;
    return true;
}

bool FileSourceReader::_open()
{
#ifdef Q_OS_LINUX
    if (readsByDescriptor(m_source)) {
        if (m_file.get() >= 0)
            return true;
        QString reason;
        m_file.reset(ListedFile::openDescriptor(*m_source.path, m_source.identity,
                                                m_source.followsLink, &reason));
        return m_file.get() >= 0 || fail(reason);
    }
#endif
    if (m_stream)
        return true;
    QString error;
    m_stream = m_source.openRead(&error);
    if (!m_stream) {
        m_reason = m_errorText = error;
        return false;
    }
    // Unbuffered: the data is read in large blocks straight into the caller's block, so a
    // buffer of the file layer would only add a copy and, for small files, a second read.
    if (!m_stream->isOpen() && !m_stream->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        fail(m_stream->errorString());
        return false;
    }
    return true;
}

qint64 FileSourceReader::_read(char *data, qint64 maxBytes, QString *error)
{
#ifdef Q_OS_LINUX
    if (m_file.get() >= 0) {
        ssize_t got;
        do {
            got = ::read(m_file.get(), data, size_t(maxBytes));
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            *error = qt_error_string(errno);
        return got;
    }
#endif
    const qint64 got = m_stream->read(data, maxBytes);
    if (got < 0)
        *error = m_stream->errorString();
    return got;
}

bool FileSourceReader::fail(const QString &reason)
{
    m_reason = reason;
    m_errorText = m_source.name + QStringLiteral(": ") + reason;
    return false;
}
