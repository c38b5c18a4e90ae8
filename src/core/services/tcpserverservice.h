// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/transferprotocol.h"
#include "core/services/transportprobe.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

#include <functional>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class TransferTls;

// Listens for transfer connections on every IPv4 interface and hands each accepted connection,
// with the peer's dotted IPv4 address, to the connection handler. The listener lives until its
// owner ends; there is no stop. When a connection cannot be taken for want of descriptors or
// memory, the listener pauses and tries again after acceptRetryDelay, neither spinning nor
// giving up; the connections wait in the system's queue meanwhile.
class TcpServerService : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TcpServerService)

public:
    // The handler takes ownership of the socket.
    using ConnectionHandler = std::function<void(QTcpSocket *socket, const QString &peerIp)>;

    static constexpr std::chrono::milliseconds acceptRetryDelay {200};

    explicit TcpServerService(QObject *parent = nullptr);
    ~TcpServerService() override;

    // From now on a connection that begins a TLS handshake is handed over as a QSslSocket once
    // the handshake is done and the client presented a certificate, and one that begins a
    // plain header as before. The first byte, and then the handshake, are each awaited at most
    // limit; a connection that sends nothing, or stalls in the handshake, is closed then.
    // Without this, or with a null tls, every connection is taken as plain, at once. May be
    // called at any time; it holds for the connections whose first byte comes afterwards.
    void setTls(const TransferTls *tls, std::chrono::milliseconds limit);

    // Binds 0.0.0.0:port (0 picks a free port) and starts accepting. Returns false when the
    // bind fails (for example the port is taken); errorString() then says why.
    bool start(ConnectionHandler handler, quint16 port = TransferProtocol::port);
    // The bound port, or 0 before a successful start.
    quint16 port() const;
    QString errorString() const;
    // How often the listener has paused because a connection could not be taken.
    int acceptPauses() const { return m_acceptPauses; }

private:
    void acceptPending();
    void _handOver(qintptr descriptor);
    void _onTransportKnown(qintptr descriptor, TransportProbe::Transport transport);
    void _handOverSocket(QTcpSocket *socket);
    void _pause(const QString &error);

    QTcpServer *m_server = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_acceptRetry;
    // Whether the current pause has been logged: one line per pause, not one per retry.
    bool m_pauseLogged = false;
    int m_acceptPauses = 0;
    ConnectionHandler m_handler;
    const TransferTls *m_tls = nullptr;
    std::chrono::milliseconds m_tlsWaitLimit {0};
    QString m_errorString;
};
