// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transfertls.h"

#include "core/utils/fingerprint.h"

#include <QSslSocket>

#include <openssl/x509.h>

#include <algorithm>
#include <memory>

namespace {

// Whether the certificate's signature is made by its own key. OpenSSL passes over the signature
// of a certificate that names itself as its issuer, as it would a trusted root's: without this a
// certificate altered after signing would be taken as any other self-signed one.
bool holdsItsOwnSignature(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    const std::unique_ptr<X509, decltype(&X509_free)> parsed(
        d2i_X509(nullptr, &bytes, long(der.size())), &X509_free);
    if (!parsed)
        return false;
    EVP_PKEY *key = X509_get0_pubkey(parsed.get());
    return key && X509_verify(parsed.get(), key) == 1;
}

// What Qt reports about a certificate that signs itself and is bound to no host name. Anything
// else, a missing certificate or one that fails its own signature, is never passed over.
bool isSelfSignedComplaint(QSslError::SslError error)
{
    switch (error) {
    case QSslError::SelfSignedCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::HostNameMismatch:
        return true;
    default:
        return false;
    }
}

} // namespace

TransferTls::TransferTls(const DeviceIdentity &identity)
    : m_fingerprint(identity.fingerprint())
{
    m_configuration = QSslConfiguration::defaultConfiguration();
    m_configuration.setProtocol(QSsl::TlsV1_3OrLater);
    m_configuration.setLocalCertificate(identity.certificate());
    m_configuration.setPrivateKey(identity.privateKey());
    m_configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // No authority vouches for a peer: its fingerprint does, so none is trusted.
    m_configuration.setCaCertificates({});
    // Every connection makes a full handshake with both certificates: there is no session to
    // resume, so none is handed out.
    m_configuration.setSslOption(QSsl::SslOptionDisableSessionTickets, true);
}

QSslSocket *TransferTls::serverSocket(qintptr descriptor, QObject *parent) const
{
    auto *socket = new QSslSocket(parent);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return nullptr;
    }
    socket->setSslConfiguration(m_configuration);
    _ignoreSelfSignedComplaints(socket, QString());
    // Qt asks for the client's certificate and refuses a client without one; this is only a
    // second look before the socket delivers the first byte of the header.
    QObject::connect(socket, &QSslSocket::encrypted, socket, [socket] {
        if (peerFingerprint(*socket).isEmpty())
            socket->abort();
    });
    socket->startServerEncryption();
    return socket;
}

QSslSocket *TransferTls::clientSocket(const QString &expectedFingerprint, QObject *parent) const
{
    auto *socket = new QSslSocket(parent);
    socket->setSslConfiguration(m_configuration);
    _ignoreSelfSignedComplaints(socket, expectedFingerprint);
    return socket;
}

// Qt reports what it finds wrong with the peer's certificate before the handshake ends; the
// handshake fails unless every complaint is one that the expected self-signed certificate meets.
void TransferTls::_ignoreSelfSignedComplaints(QSslSocket *socket,
                                              const QString &expectedFingerprint)
{
    QObject::connect(socket, &QSslSocket::sslErrors, socket,
                     [socket, expectedFingerprint](const QList<QSslError> &errors) {
                         if (isAcceptable(errors, socket->peerCertificate(), expectedFingerprint))
                             socket->ignoreSslErrors();
                     });
}

QString TransferTls::peerFingerprint(const QTcpSocket &socket)
{
    const auto *tls = qobject_cast<const QSslSocket *>(&socket);
    if (!tls || !tls->isEncrypted() || tls->peerCertificate().isNull())
        return QString();
    return Fingerprint::of(tls->peerCertificate());
}

bool TransferTls::isAcceptable(const QList<QSslError> &errors, const QSslCertificate &certificate,
                               const QString &expectedFingerprint)
{
    if (certificate.isNull()
        || (!expectedFingerprint.isEmpty() && Fingerprint::of(certificate) != expectedFingerprint)
        || !holdsItsOwnSignature(certificate))
        return false;
    return std::all_of(errors.cbegin(), errors.cend(), [&certificate](const QSslError &error) {
        return isSelfSignedComplaint(error.error())
            && (error.certificate().isNull() || error.certificate() == certificate);
    });
}
