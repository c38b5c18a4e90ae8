#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

// A TCP relay on 127.0.0.1 between a sender and a receiver's port: it records every byte the
// sender sent, as it went over the wire, and can spoil one of them on the way, as a hostile
// network would.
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

private:
    void _onConnection();

    QTcpServer m_server;
    quint16 m_targetPort;
    QByteArray m_recorded;
    qint64 m_spoilAt = -1;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};
