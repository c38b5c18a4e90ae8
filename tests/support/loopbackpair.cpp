// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/loopbackpair.h"

#include <QTcpServer>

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
    accepted->setParent(nullptr);
    pair.server.reset(accepted);
    return pair;
}

bool LoopbackPair::isValid() const
{
    return client && server && client->state() == QAbstractSocket::ConnectedState
        && server->state() == QAbstractSocket::ConnectedState;
}
