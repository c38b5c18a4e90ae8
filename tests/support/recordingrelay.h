// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

// A TCP relay on 127.0.0.1 between a sender and a receiver's port: it records every byte the
// sender sent, as it went over the wire, and can spoil one of them on the way, or deliver two
// TLS records in the other order, as a hostile network would.
class RecordingRelay : public QObject
{
    Q_OBJECT

public:
    explicit RecordingRelay(quint16 targetPort);

    quint16 port() const { return m_server.serverPort(); }
    // The sender's bytes of every connection so far, in order.
    QByteArray recorded() const { return m_recorded; }
    // From now on the byte at this offset of the sender's stream reaches the receiver changed.
    void spoilByteAt(qint64 offset) { m_spoilAt = offset; }
    // From now on the first TLS record of the sender's stream that begins at this offset or
    // later reaches the receiver after the record that follows it. The stream is then passed
    // on record by record.
    void swapRecordsFrom(qint64 offset) { m_swapFrom = offset; }

private:
    void _onConnection();
    QByteArray _reordered(const QByteArray &bytes);

    QTcpServer m_server;
    quint16 m_targetPort;
    QByteArray m_recorded;
    qint64 m_spoilAt = -1;
    qint64 m_swapFrom = -1;
    // While records are reordered: the bytes not yet passed on, from the start of a record at
    // m_unsentOffset, and the record held back for its successor.
    QByteArray m_unsent;
    qint64 m_unsentOffset = 0;
    QByteArray m_heldRecord;
    bool m_swapped = false;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};
