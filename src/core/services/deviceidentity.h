// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

// This installation's lasting identity on the network: a P-256 key pair and a self-signed
// certificate over it, kept in the settings folder. Peers know the device by the certificate's
// fingerprint; the announced id is new at every start and proves nothing.
//
// The private key file is created for the user alone and is never logged or shown. A key file
// that someone else may have seen or changed is not used: a new identity replaces it.
class DeviceIdentity
{
public:
    static constexpr QLatin1StringView keyFileName {"identity-key.pem"};
    static constexpr QLatin1StringView certificateFileName {"identity-certificate.pem"};

    // The identity kept in folder, or a new one made and kept there when there is none, or none
    // that may be used. nullopt, with the reason in *error, when no identity could be kept.
    static std::optional<DeviceIdentity> loadOrCreate(const QString &folder, QString *error);

    QSslCertificate certificate() const { return m_certificate; }
    QSslKey privateKey() const { return m_privateKey; }
    // The lowercase hexadecimal SHA-256 of the certificate's DER form, as announced.
    QString fingerprint() const { return m_fingerprint; }

private:
    DeviceIdentity(const QSslCertificate &certificate, QSslKey privateKey);

    static std::optional<DeviceIdentity> _load(const QString &folder);
    static std::optional<DeviceIdentity> _create(const QString &folder, QString *error);
    static std::optional<DeviceIdentity> _fromPem(QByteArray &keyPem,
                                                  const QByteArray &certificatePem);

    QSslCertificate m_certificate;
    QSslKey m_privateKey;
    QString m_fingerprint;
};
