// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/deviceidentity.h"

#include <QList>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>

class QObject;
class QSslSocket;
class QTcpSocket;

// TLS on the transfer connections, as both ends use it: TLS 1.3 and nothing older, each side
// presenting this installation's certificate, the peer's certificate checked by its fingerprint
// and never by a certificate authority. Inside the tunnel the plain protocol runs unchanged.
class TransferTls
{
public:
    explicit TransferTls(const DeviceIdentity &identity);

    QString fingerprint() const { return m_fingerprint; }

    // The receiving end of a connection whose first byte began a TLS handshake: the handshake
    // is under way when it returns, and the socket delivers the plain protocol's bytes once it
    // is done. A client that presents no certificate is refused during the handshake, before
    // it can send a header. Null, with the descriptor still the caller's, when it cannot
    // be taken.
    QSslSocket *serverSocket(qintptr descriptor, QObject *parent = nullptr) const;
    // The sending end, for a receiver that must present the certificate with expectedFingerprint:
    // the handshake fails on any other self-signed one. Connect it with connectToHostEncrypted
    // and, once encrypted(), compare peerFingerprint() with the expected one all the same.
    QSslSocket *clientSocket(const QString &expectedFingerprint, QObject *parent = nullptr) const;

    // The fingerprint of the certificate the peer presented on an encrypted connection; empty
    // for a plain one.
    static QString peerFingerprint(const QTcpSocket &socket);
    // Whether the only complaints about a peer's certificate are those every self-signed
    // certificate meets (it names no authority, and no host), when it is the certificate with
    // expectedFingerprint, or any certificate when that is empty.
    static bool isAcceptable(const QList<QSslError> &errors, const QSslCertificate &certificate,
                             const QString &expectedFingerprint);

private:
    static void _ignoreSelfSignedComplaints(QSslSocket *socket, const QString &expectedFingerprint);

    QSslConfiguration m_configuration;
    QString m_fingerprint;
};
