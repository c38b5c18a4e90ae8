// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transferheaderparser.h"

#include "core/services/transferprotocol.h"

#include <QStringDecoder>
#include <QtEndian>

namespace {

// Each file entry takes at least its name length and its size.
constexpr qint64 minimumEntryLength = 12;

} // namespace

TransferHeaderParser::State TransferHeaderParser::feed(QByteArrayView chunk)
{
    if (m_state != State::Incomplete)
        return m_state;
    // Only the unfinished field stays in the buffer between feeds, so dropping the parsed
    // front costs little, while bytes of a long field simply accumulate.
    if (m_position > 0) {
        m_headerLength += m_position;
        m_buffer.remove(0, m_position);
        m_position = 0;
    }
    m_buffer.append(chunk.data(), chunk.size());
    while (m_state == State::Incomplete && _parseField()) { }
    return m_state;
}

// Parses the next field if all its bytes are there; false when it must wait for more bytes
// or the header is finished.
bool TransferHeaderParser::_parseField()
{
    switch (m_field) {
    case Field::SenderNameLength:
        if (!_takeLength(&m_textLength) || !_expectAtLeast(m_textLength))
            return false;
        m_field = Field::SenderName;
        return true;
    case Field::SenderName:
        if (!_takeText(nullptr, &m_senderName, "sender name"))
            return false;
        m_field = Field::FileCount;
        return true;
    case Field::FileCount:
        if (!_takeLength(&m_filesLeft) || !_expectAtLeast(m_filesLeft * minimumEntryLength))
            return false;
        if (m_filesLeft > TransferProtocol::maxFileCount) {
            _fail(QStringLiteral("it declares %1 files, more than the %2 one batch may hold")
                      .arg(m_filesLeft)
                      .arg(TransferProtocol::maxFileCount));
            return false;
        }
        break;
    case Field::FileNameLength:
        if (!_takeLength(&m_textLength) || !_expectAtLeast(m_textLength))
            return false;
        m_field = Field::FileName;
        return true;
    case Field::FileName: {
        QString checked;
        if (!_takeText(&m_fileName, &checked, "file name") || !_checkNameDepth())
            return false;
        m_field = Field::FileSize;
        return true;
    }
    case Field::FileSize:
        if (!_takeFileSize())
            return false;
        --m_filesLeft;
        break;
    }
    // After the file count or a whole entry: the next entry, or the end of the header.
    if (m_filesLeft == 0) {
        m_headerLength += m_position;
        m_state = State::Complete;
        return false;
    }
    m_field = Field::FileNameLength;
    return true;
}

bool TransferHeaderParser::_takeLength(quint32 *length)
{
    if (m_buffer.size() - m_position < 4)
        return false;
    *length = qFromBigEndian<quint32>(m_buffer.constData() + m_position);
    m_position += 4;
    return true;
}

// Takes a text field and checks that it is valid UTF-8; its bytes go to *bytes when given.
bool TransferHeaderParser::_takeText(QByteArray *bytes, QString *text, const char *what)
{
    if (m_buffer.size() - m_position < qsizetype(m_textLength))
        return false;
    // Strict: invalid or truncated sequences make the header unreadable instead of becoming
    // replacement characters; a leading byte-order mark is kept as a character like any other.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless
                               | QStringDecoder::Flag::ConvertInitialBom);
    const QByteArrayView field = QByteArrayView(m_buffer).sliced(m_position, m_textLength);
    *text = decoder.decode(field);
    if (decoder.hasError()) {
        _fail(QStringLiteral("the %1 is not valid UTF-8").arg(QLatin1String(what)));
        return false;
    }
    if (bytes)
        *bytes = field.toByteArray();
    m_position += m_textLength;
    return true;
}

// A name's levels are its parts between "/" (a byte that UTF-8 uses for nothing else).
bool TransferHeaderParser::_checkNameDepth()
{
    const qsizetype levels = m_fileName.count('/') + 1;
    if (levels <= TransferProtocol::maxNameDepth)
        return true;
    _fail(QStringLiteral("the name of file %1 is %2 levels deep, more than the %3 a name may have")
              .arg(m_files.size())
              .arg(levels)
              .arg(TransferProtocol::maxNameDepth));
    return false;
}

bool TransferHeaderParser::_takeFileSize()
{
    if (m_buffer.size() - m_position < 8)
        return false;
    const qint64 size = qFromBigEndian<qint64>(m_buffer.constData() + m_position);
    m_position += 8;
    if (size < 0) {
        _fail(QStringLiteral("file %1 has a negative size").arg(m_files.size()));
        return false;
    }
    if (qAddOverflow(m_totalSize, size, &m_totalSize)) {
        _fail(QStringLiteral("the file sizes add up to more than 64 bits hold"));
        return false;
    }
    m_files.append(m_fileName, size);
    return true;
}

// Grows the least length the header can have by what a length field just announced, and
// rejects the header as soon as that passes the bound, before waiting for those bytes.
bool TransferHeaderParser::_expectAtLeast(qint64 moreBytes)
{
    m_minimumLength += moreBytes;
    if (m_minimumLength <= TransferProtocol::maxHeaderLength)
        return true;
    _fail(QStringLiteral("it is longer than %1 bytes").arg(TransferProtocol::maxHeaderLength));
    return false;
}

void TransferHeaderParser::_fail(const QString &text)
{
    m_state = State::Invalid;
    m_errorText = text;
}
