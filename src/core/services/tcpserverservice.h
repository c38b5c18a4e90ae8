#pragma once

#include "core/services/transferprotocol.h"

#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// Listens for transfer connections on every IPv4 interface and hands each accepted connection,
// with the peer's dotted IPv4 address, to the connection handler. The listener lives until its
// owner ends; there is no stop.
class TcpServerService : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TcpServerService)

public:
    // The handler takes ownership of the socket.
    using ConnectionHandler = std::function<void(QTcpSocket *socket, const QString &peerIp)>;

    explicit TcpServerService(QObject *parent = nullptr);
    ~TcpServerService() override;

    // Binds 0.0.0.0:port (0 picks a free port) and starts accepting. Returns false when the
    // bind fails (for example the port is taken); errorString() then says why.
    bool start(ConnectionHandler handler, quint16 port = TransferProtocol::port);
    // The bound port, or 0 before a successful start.
    quint16 port() const;
    QString errorString() const;

private:
    void acceptPending();

    QTcpServer *m_server = nullptr;
    ConnectionHandler m_handler;
    QString m_errorString;
};
