// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QSslSocket;

// The receiving end's TLS handshake on one accepted connection, bounded in time. Nothing of
// the transfer sees the connection before the handshake is done and the client has presented a
// certificate: then encrypted() hands the socket over. A handshake that fails or does not end
// within the limit closes the connection, with a log line, and the object deletes itself.
class TlsHandshake : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TlsHandshake)

public:
    // Takes the socket, whose handshake is under way (TransferTls::serverSocket).
    TlsHandshake(QSslSocket *socket, std::chrono::milliseconds limit, QObject *parent = nullptr);

Q_SIGNALS:
    // The receiver of the socket takes ownership of it; this object then deletes itself.
    void encrypted(QSslSocket *socket);

private:
    void _onEncrypted();
    void _fail(const QString &reason);

    QSslSocket *m_socket = nullptr;
    QTimer m_limit;
};
