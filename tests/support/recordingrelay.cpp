// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/recordingrelay.h"

RecordingRelay::RecordingRelay(quint16 targetPort)
    : m_targetPort(targetPort)
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &RecordingRelay::_onConnection);
}

void RecordingRelay::_onConnection()
{
    while (QTcpSocket *incoming = m_server.nextPendingConnection()) {
        auto sender = std::unique_ptr<QTcpSocket>(incoming);
        auto receiver = std::make_unique<QTcpSocket>();
        QTcpSocket *from = sender.get();
        QTcpSocket *to = receiver.get();
        // What the sender sends before the receiver's end is open waits in the socket.
        auto forward = [this, from, to] {
            if (to->state() != QAbstractSocket::ConnectedState)
                return;
            QByteArray bytes = from->readAll();
            const qint64 offset = m_recorded.size();
            m_recorded += bytes;
            if (m_spoilAt >= offset && m_spoilAt < offset + bytes.size())
                bytes[m_spoilAt - offset] = char(bytes[m_spoilAt - offset] ^ 0x5a);
            to->write(m_swapFrom < 0 ? bytes : _reordered(bytes));
        };
        connect(from, &QTcpSocket::readyRead, this, forward);
        connect(to, &QTcpSocket::connected, this, forward);
        connect(to, &QTcpSocket::readyRead, this, [from, to] { from->write(to->readAll()); });
        connect(from, &QTcpSocket::disconnected, to, &QTcpSocket::disconnectFromHost);
        connect(to, &QTcpSocket::disconnected, from, &QTcpSocket::disconnectFromHost);
        to->connectToHost(QHostAddress::LocalHost, m_targetPort);
        m_sockets.push_back(std::move(sender));
        m_sockets.push_back(std::move(receiver));
    }
}

// A TLS record is a 5-byte header, whose last two bytes give the length of the body, and the
// body.
QByteArray RecordingRelay::_reordered(const QByteArray &bytes)
{
    constexpr qsizetype recordHeader = 5;
    m_unsent += bytes;
    QByteArray out;
    for (;;) {
        if (m_unsent.size() < recordHeader)
            return out;
        const qsizetype length = recordHeader + (quint8(m_unsent[3]) << 8 | quint8(m_unsent[4]));
        if (m_unsent.size() < length)
            return out;
        const QByteArray record = m_unsent.first(length);
        m_unsent.remove(0, length);
        const qint64 offset = m_unsentOffset;
        m_unsentOffset += length;
        if (!m_swapped && offset >= m_swapFrom && m_heldRecord.isEmpty()) {
            m_heldRecord = record;
            continue;
        }
        out += record;
        if (!m_heldRecord.isEmpty()) {
            out += m_heldRecord;
            m_heldRecord.clear();
            m_swapped = true;
        }
    }
}
