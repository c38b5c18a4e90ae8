#include "filesourcereader.h"

FileSourceReader::FileSourceReader(FileSource source)
    : m_source(std::move(source))
    , m_remaining(qMax<qint64>(m_source.size, 0))
{ }

std::optional<QByteArray> FileSourceReader::read(qint64 maxBytes)
{
    if (!_open())
        return std::nullopt;
    QByteArray chunk(qMin(maxBytes, m_remaining), Qt::Uninitialized);
    const qint64 got = m_stream->read(chunk.data(), chunk.size());
    if (got < 0)
        return _fail(m_stream->errorString());
    if (got == 0 && !chunk.isEmpty())
        return _fail(QStringLiteral("file is shorter than announced"));
    chunk.truncate(got);
    m_remaining -= got;
    return chunk;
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
    if (!m_stream->isOpen() && !m_stream->open(QIODevice::ReadOnly)) {
        _fail(m_stream->errorString());
        return false;
    }
    return true;
}

std::nullopt_t FileSourceReader::_fail(const QString &reason)
{
    m_errorText = m_source.name + QStringLiteral(": ") + reason;
    return std::nullopt;
}
