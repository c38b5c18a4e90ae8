// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/rawsender.h"

#include <QTest>
#include <QtEndian>

namespace {

void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendI64(QByteArray &out, qint64 value)
{
    char bytes[8];
    qToBigEndian(value, bytes);
    out.append(bytes, 8);
}

} // namespace

RawSender::RawSender(std::unique_ptr<QTcpSocket> socket)
    : m_socket(std::move(socket))
{
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, m_socket.get(),
                     [this] { m_received += m_socket->readAll(); });
    QObject::connect(m_socket.get(), &QTcpSocket::disconnected, m_socket.get(), [this] {
        // Bytes that arrived just before the close are taken here, so they are in m_received
        // before closedByPeer() turns true.
        if (m_socket->bytesAvailable() > 0)
            m_received += m_socket->readAll();
        m_closedByPeer = true;
    });
}

// The socket's own close at destruction is no news from the peer.
RawSender::~RawSender()
{
    // This is QObject::disconnect(): it drops the signal connections, not the TCP one.
    m_socket->disconnect();
}

// Lengths count UTF-8 bytes, not characters. Sender "ab" with one file "c" gives 4 + 2 + 4 + 4 + 1
// + 8 = 23 bytes.
QByteArray RawSender::header(const QByteArray &senderName, const QList<File> &files)
{
    QByteArray bytes;
    appendU32(bytes, quint32(senderName.size()));
    bytes += senderName;
    appendU32(bytes, quint32(files.size()));
    for (const File &file : files) {
        const QByteArray name = file.name.toUtf8();
        appendU32(bytes, quint32(name.size()));
        bytes += name;
        appendI64(bytes, file.size);
    }
    return bytes;
}

void RawSender::sendHeader(const QString &senderName, const QList<File> &files)
{
    send(header(senderName.toUtf8(), files));
}

void RawSender::send(const QByteArray &bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

void RawSender::close()
{
    m_socket->disconnectFromHost();
}

std::optional<char> RawSender::decision() const
{
    if (m_received.isEmpty())
        return std::nullopt;
    return m_received.at(0);
}

QList<RawSender::Record> RawSender::records() const
{
    QList<Record> records;
    // Byte 0 is the decision. A record is 0x10, index, count and status: 1 + 4 + 8 + 1 = 14 bytes.
    // With 20 bytes received, the record at 1 is read and the one at 15 is left out as incomplete.
    for (qsizetype at = 1; at + 14 <= m_received.size(); at += 14) {
        const char *bytes = m_received.constData() + at;
        if (bytes[0] != 0x10)
            break;
        records.append({qFromBigEndian<quint32>(bytes + 1), qFromBigEndian<qint64>(bytes + 5),
                        quint8(bytes[13])});
    }
    return records;
}

QList<qint64> RawSender::counts(quint8 status) const
{
    QList<qint64> counts;
    for (const Record &record : records()) {
        if (record.status == status)
            counts << record.count;
    }
    return counts;
}

char *toString(const RawSender::Record &record)
{
    return QTest::toString(QStringLiteral("(index %1, count %2, status %3)")
                               .arg(record.index)
                               .arg(record.count)
                               .arg(record.status));
}
