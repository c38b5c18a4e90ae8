#include "tcpserverservice.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

Q_LOGGING_CATEGORY(lcTcpServer, "pebblecast.tcpserver")

} // namespace

TcpServerService::TcpServerService(QObject *parent)
    : QObject(parent)
{
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(acceptRetryDelay);
    connect(&m_acceptRetry, &QTimer::timeout, this, [this] { m_server->resumeAccepting(); });
}

TcpServerService::~TcpServerService() = default;

bool TcpServerService::start(ConnectionHandler handler, quint16 port)
{
    Q_ASSERT(!m_server);
    auto *listener = new QTcpServer(this);
    if (!listener->listen(QHostAddress::AnyIPv4, port)) {
        m_errorString = listener->errorString();
        delete listener;
        return false;
    }
    m_server = listener;
    m_handler = std::move(handler);
    connect(m_server, &QTcpServer::newConnection, this, &TcpServerService::acceptPending);
    connect(m_server, &QTcpServer::acceptError, this, &TcpServerService::_onAcceptError);
    qInfo().noquote()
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
    m_pauseLogged = false;
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(nullptr);
        // No-delay is best effort: a socket that refuses it still works.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QString peerIp = QHostAddress(socket->peerAddress().toIPv4Address()).toString();
        m_handler(socket, peerIp);
    }
}

// Qt stops accepting after a failed accept. A connection that failed for want of descriptors
// can be taken once one is freed, so accepting resumes after a pause: one attempt per pause
// while the descriptors are used up, instead of a busy loop or a listener that stays deaf.
void TcpServerService::_onAcceptError()
{
    if (!m_pauseLogged) {
        qCInfo(lcTcpServer).noquote()
            << QStringLiteral("[TcpServer] Could not accept a connection (%1); trying again")
                   .arg(m_server->errorString());
        m_pauseLogged = true;
    }
    m_server->pauseAccepting();
    m_acceptRetry.start();
}
