// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/tcpserverservice.h"
#include "core/services/tlshandshake.h"
#include "core/services/transfertls.h"
#include "core/services/transportprobe.h"
#include "core/utils/logcategories.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

enum class Accepted {
    Connection,
    // Nothing is waiting, or the connection was gone before it was taken.
    NoneWaiting,
    Aborted,
    // Out of descriptors or memory, or the listener failed: only a later try can succeed.
    Failed,
};

// Takes the next waiting connection of a non-blocking listening socket.
Accepted acceptNative(qintptr listener, qintptr *descriptor, QString *error)
{
#ifdef Q_OS_WIN
    const SOCKET socket = ::accept(SOCKET(listener), nullptr, nullptr);
    if (socket != INVALID_SOCKET) {
        *descriptor = qintptr(socket);
        return Accepted::Connection;
    }
    const int code = WSAGetLastError();
    if (code == WSAEWOULDBLOCK)
        return Accepted::NoneWaiting;
    if (code == WSAECONNRESET || code == WSAEINTR)
        return Accepted::Aborted;
#else
    const int socket = ::accept4(int(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (socket >= 0) {
        *descriptor = socket;
        return Accepted::Connection;
    }
    const int code = errno;
    if (code == EAGAIN || code == EWOULDBLOCK)
        return Accepted::NoneWaiting;
    if (code == ECONNABORTED || code == EINTR || code == EPROTO)
        return Accepted::Aborted;
#endif
    *error = qt_error_string(code);
    return Accepted::Failed;
}

void closeNative(qintptr descriptor)
{
#ifdef Q_OS_WIN
    ::closesocket(SOCKET(descriptor));
#else
    ::close(int(descriptor));
#endif
}

// A socket on the descriptor, or null (and the descriptor closed) when it cannot take it.
QTcpSocket *plainSocket(qintptr descriptor)
{
    auto *socket = new QTcpSocket;
    if (socket->setSocketDescriptor(descriptor))
        return socket;
    closeNative(descriptor);
    delete socket;
    return nullptr;
}

} // namespace

TcpServerService::TcpServerService(QObject *parent)
    : QObject(parent)
{
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(acceptRetryDelay);
    connect(&m_acceptRetry, &QTimer::timeout, this, [this] { m_notifier->setEnabled(true); });
}

TcpServerService::~TcpServerService() = default;

void TcpServerService::setTls(const TransferTls *tls, std::chrono::milliseconds limit)
{
    m_tls = tls;
    m_tlsWaitLimit = limit;
}

bool TcpServerService::start(ConnectionHandler handler, quint16 port)
{
    Q_ASSERT(!m_server);
    auto *listener = new QTcpServer(this);
    if (!listener->listen(QHostAddress::AnyIPv4, port)) {
        m_errorString = listener->errorString();
        delete listener;
        return false;
    }
    // QTcpServer binds and listens; the connections are taken here instead, since it cannot
    // tell running out of descriptors from having no connection waiting once it has met the
    // latter, and then retries the failing accept in a busy loop.
    listener->pauseAccepting();
    m_server = listener;
    m_handler = std::move(handler);
    m_notifier = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TcpServerService::acceptPending);
    qCInfo(lcServer).noquote()
        << QStringLiteral("[TcpServer] Listening on port %1").arg(m_server->serverPort());
    return true;
}

quint16 TcpServerService::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString TcpServerService::errorString() const
{
    return m_errorString;
}

void TcpServerService::acceptPending()
{
    for (;;) {
        qintptr descriptor = -1;
        QString error;
        switch (acceptNative(m_server->socketDescriptor(), &descriptor, &error)) {
        case Accepted::Connection:
            m_pauseLogged = false;
            _handOver(descriptor);
            continue;
        case Accepted::Aborted:
            continue;
        case Accepted::NoneWaiting:
            return;
        case Accepted::Failed:
            _pause(error);
            return;
        }
    }
}

void TcpServerService::_handOver(qintptr descriptor)
{
    if (!m_tls) {
        _handOverSocket(plainSocket(descriptor));
        return;
    }
    auto *probe = new TransportProbe(descriptor, m_tlsWaitLimit, this);
    connect(probe, &TransportProbe::decided, this,
            [this, probe, descriptor](TransportProbe::Transport transport) {
                probe->deleteLater();
                _onTransportKnown(descriptor, transport);
            });
}

void TcpServerService::_onTransportKnown(qintptr descriptor, TransportProbe::Transport transport)
{
    switch (transport) {
    case TransportProbe::Transport::Plain:
        _handOverSocket(plainSocket(descriptor));
        return;
    case TransportProbe::Transport::Tls: {
        // Encryption may have been turned off while the first byte was awaited.
        QSslSocket *socket = m_tls ? m_tls->serverSocket(descriptor) : nullptr;
        if (!socket) {
            closeNative(descriptor);
            return;
        }
        auto *handshake = new TlsHandshake(socket, m_tlsWaitLimit, this);
        connect(handshake, &TlsHandshake::encrypted, this, &TcpServerService::_handOverSocket);
        return;
    }
    case TransportProbe::Transport::Silent:
        qCInfo(lcServer).noquote()
            << QStringLiteral("[TcpServer] Closed a connection that sent nothing for %1 ms")
                   .arg(m_tlsWaitLimit.count());
        closeNative(descriptor);
        return;
    }
}

void TcpServerService::_handOverSocket(QTcpSocket *socket)
{
    if (!socket)
        return;
    // No-delay is best effort: a socket that refuses it still works.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QString peerIp = QHostAddress(socket->peerAddress().toIPv4Address()).toString();
    m_handler(socket, peerIp);
}

// A connection that could not be taken for want of descriptors can be taken once one is freed,
// so the listener stops watching for connections and looks again after a pause: one attempt
// per pause while the descriptors are used up, instead of a busy loop. The waiting connections
// stay in the system's queue meanwhile.
void TcpServerService::_pause(const QString &error)
{
    ++m_acceptPauses;
    if (!m_pauseLogged) {
        qCWarning(lcServer).noquote()
            << QStringLiteral("[TcpServer] Could not accept a connection (%1); trying again")
                   .arg(error);
        m_pauseLogged = true;
    }
    m_notifier->setEnabled(false);
    m_acceptRetry.start();
}
