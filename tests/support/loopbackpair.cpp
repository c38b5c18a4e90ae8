// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/loopbackpair.h"

#include "core/services/transfertls.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

namespace {

// Leaves each accepted connection's descriptor to the test, as the transfer server takes it.
class DescriptorListener : public QTcpServer
{
public:
    qintptr accepted = -1;

protected:
    void incomingConnection(qintptr descriptor) override { accepted = descriptor; }
};

bool isEncrypted(const std::unique_ptr<QTcpSocket> &socket)
{
    const auto *tls = qobject_cast<const QSslSocket *>(socket.get());
    return tls && tls->isEncrypted();
}

} // namespace

LoopbackPair LoopbackPair::open()
{
    LoopbackPair pair;
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, 0))
        return pair;
    pair.client = std::make_unique<QTcpSocket>();
    pair.client->connectToHost(QHostAddress::LocalHost, listener.serverPort());
    if (!pair.client->waitForConnected(5000) || !listener.waitForNewConnection(5000))
        return pair;
    QTcpSocket *accepted = listener.nextPendingConnection();
    // The listener is the socket's parent and would delete it on return, although pair.server owns
    // it.
    accepted->setParent(nullptr);
    pair.server.reset(accepted);
    return pair;
}

LoopbackPair LoopbackPair::openEncrypted(const TransferTls &client, const TransferTls &server)
{
    LoopbackPair pair;
    DescriptorListener listener;
    if (!listener.listen(QHostAddress::LocalHost, 0))
        return pair;
    QSslSocket *connecting = client.clientSocket(server.fingerprint());
    pair.client.reset(connecting);
    connecting->connectToHostEncrypted(QStringLiteral("127.0.0.1"), listener.serverPort());
    if (!listener.waitForNewConnection(5000))
        return pair;
    pair.server.reset(server.serverSocket(listener.accepted));
    if (!pair.server
        || !QTest::qWaitFor(
            [&pair] { return isEncrypted(pair.client) && isEncrypted(pair.server); }, 5000))
        return {};
    return pair;
}

bool LoopbackPair::isValid() const
{
    return client && server && client->state() == QAbstractSocket::ConnectedState
        && server->state() == QAbstractSocket::ConnectedState;
}
