/*
 * Hands out a file's bytes up to its declared size, by two routes that share one stream, opened on
 * first use, and one countdown, m_remaining. readInto copies bytes into the caller's block and
 * counts them itself; a caller of fileDescriptor moves them on its own and must report each move
 * through advance.
 */
#include "core/services/filesourcereader.h"

#include <QFile>

FileSourceReader::FileSourceReader(FileSource source)
    : m_source(std::move(source))
    , m_remaining(qMax<qint64>(m_source.size, 0))
{ }

bool FileSourceReader::readInto(QByteArray &block, qint64 maxBytes)
{
    if (!_open())
        return false;
    const qsizetype start = block.size();
    const qint64 wanted = qMin(maxBytes, m_remaining);
    // Grown first, then cut to what arrived: with 10 bytes in block, 100 wanted and 40 read, it
    // ends at 50 bytes; a failed read leaves the 10.
    block.resize(start + wanted);
    const qint64 got = m_stream->read(block.data() + start, wanted);
    block.truncate(start + qMax<qint64>(got, 0));
    if (got < 0)
        return fail(m_stream->errorString());
    // An empty file wants 0 bytes and succeeds here; advance would take that 0 for a file that
    // ended early.
    return wanted == 0 || advance(got);
}

int FileSourceReader::fileDescriptor()
{
    if (!_open())
        return -1;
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
    if (m_stream)
        return true;
    QString error;
    m_stream = m_source.openRead(&error);
    if (!m_stream) {
        m_errorText = error;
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

bool FileSourceReader::fail(const QString &reason)
{
    m_errorText = m_source.name + QStringLiteral(": ") + reason;
    return false;
}
