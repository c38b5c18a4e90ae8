// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/tlshandshake.h"

#include "core/utils/logcategories.h"

#include <QSslSocket>

TlsHandshake::TlsHandshake(QSslSocket *socket, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    m_socket->setParent(this);
    // Queued: the socket is never closed from inside Qt's own handling of the handshake.
    connect(m_socket, &QSslSocket::encrypted, this, &TlsHandshake::_onEncrypted,
            Qt::QueuedConnection);
    connect(
        m_socket, &QSslSocket::errorOccurred, this, [this] { _fail(m_socket->errorString()); },
        Qt::QueuedConnection);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this,
            [this] { _fail(QStringLiteral("no handshake within %1 ms").arg(m_limit.interval())); });
    m_limit.start(limit);
}

void TlsHandshake::_onEncrypted()
{
    // A client without a certificate was refused by the check of the certificate; the
    // connection is closed then.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_limit.stop();
    m_socket->disconnect(this);
    m_socket->setParent(nullptr);
    QSslSocket *socket = m_socket;
    m_socket = nullptr;
    deleteLater();
    Q_EMIT encrypted(socket);
}

void TlsHandshake::_fail(const QString &reason)
{
    if (m_socket) {
        qCInfo(lcServer).noquote()
            << QStringLiteral("[TcpServer] Refused a TLS connection from %1: %2")
                   .arg(m_socket->peerAddress().toString(), reason);
        m_socket->disconnect(this);
        m_socket->abort();
    }
    m_limit.stop();
    deleteLater();
}
