#include "core/services/tcpserverservice.h"
#include "core/utils/logcategories.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

TcpServerService::TcpServerService(QObject *parent)
    : QObject(parent)
{ }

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
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(nullptr);
        // No-delay is best effort: a socket that refuses it still works.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QString peerIp = QHostAddress(socket->peerAddress().toIPv4Address()).toString();
        m_handler(socket, peerIp);
    }
}
