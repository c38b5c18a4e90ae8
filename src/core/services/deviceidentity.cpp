// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/deviceidentity.h"

#include "core/utils/fingerprint.h"
#include "core/utils/logcategories.h"
#include "core/utils/privatefile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

template<auto release> struct Releaser
{
    template<typename T> void operator()(T *pointer) const { release(pointer); }
};

using Key = std::unique_ptr<EVP_PKEY, Releaser<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Releaser<X509_free>>;
using Bio = std::unique_ptr<BIO, Releaser<BIO_free>>;

// A certificate names no time that matters: peers pin it by its fingerprint, so it is valid from
// long before it was made until the end of time (RFC 5280's "no well-defined expiration"), and
// a peer's clock can never make it fail. It does not tell when the installation began either.
constexpr const char *validFrom = "20000101000000Z";
constexpr const char *validUntil = "99991231235959Z";

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(length));
}

Bio readBio(const QByteArray &bytes)
{
    return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

bool setSerial(X509 *certificate)
{
    // Positive and 64 bits at most, as RFC 5280 asks of a serial number.
    const quint64 serial = QRandomGenerator::system()->generate64() >> 1;
    return ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificate), serial) == 1;
}

bool setValidity(X509 *certificate)
{
    return ASN1_TIME_set_string_X509(X509_getm_notBefore(certificate), validFrom) == 1
        && ASN1_TIME_set_string_X509(X509_getm_notAfter(certificate), validUntil) == 1;
}

bool setName(X509 *certificate)
{
    X509_NAME *name = X509_get_subject_name(certificate);
    const auto *common = reinterpret_cast<const unsigned char *>("Pebblecast");
    return X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, common, -1, -1, 0) == 1
        && X509_set_issuer_name(certificate, name) == 1;
}

Certificate selfSigned(EVP_PKEY *key)
{
    Certificate certificate(X509_new());
    const bool made = certificate && X509_set_version(certificate.get(), X509_VERSION_3) == 1
        && setSerial(certificate.get()) && setValidity(certificate.get())
        && setName(certificate.get()) && X509_set_pubkey(certificate.get(), key) == 1
        && X509_sign(certificate.get(), key, EVP_sha256()) > 0;
    return made ? std::move(certificate) : nullptr;
}

// PKCS#8, unencrypted: the file's access is what protects it, as for an SSH key.
QByteArray privateKeyPem(EVP_PKEY *key)
{
    const Bio bio(BIO_new(BIO_s_secmem()));
    if (!bio
        || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return QByteArray();
    return bioBytes(bio.get());
}

QByteArray certificatePem(X509 *certificate)
{
    const Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), certificate) != 1)
        return QByteArray();
    return bioBytes(bio.get());
}

// A P-256 key whose certificate is this one: what the kept files must hold to be used.
bool belongTogether(const QByteArray &keyPem, const QByteArray &certificatePem)
{
    const Bio keyBio = readBio(keyPem);
    const Bio certificateBio = readBio(certificatePem);
    const Key key(keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr)
                         : nullptr);
    const Certificate certificate(
        certificateBio ? PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr)
                       : nullptr);
    return key && certificate && EVP_PKEY_is_a(key.get(), "EC")
        && X509_check_private_key(certificate.get(), key.get()) == 1;
}

void logWarning(const QString &line)
{
    qCWarning(lcIdentity).noquote() << line;
}

} // namespace

DeviceIdentity::DeviceIdentity(const QSslCertificate &certificate, QSslKey privateKey)
    : m_certificate(certificate)
    , m_privateKey(std::move(privateKey))
    , m_fingerprint(Fingerprint::of(m_certificate))
{ }

std::optional<DeviceIdentity> DeviceIdentity::loadOrCreate(const QString &folder, QString *error)
{
    if (std::optional<DeviceIdentity> kept = _load(folder))
        return kept;
    return _create(folder, error);
}

std::optional<DeviceIdentity> DeviceIdentity::_load(const QString &folder)
{
    const QString keyPath = QDir(folder).filePath(keyFileName);
    PrivateFile::Contents key = PrivateFile::read(keyPath);
    switch (key.state) {
    case PrivateFile::Contents::State::Missing:
        return std::nullopt;
    case PrivateFile::Contents::State::Refused:
        logWarning(QStringLiteral("[Identity] Not using the private key %1: %2; making a new "
                                  "identity")
                       .arg(keyPath, key.problem));
        return std::nullopt;
    case PrivateFile::Contents::State::Unreadable:
        logWarning(QStringLiteral("[Identity] Could not read the private key %1: %2; making a "
                                  "new identity")
                       .arg(keyPath, key.problem));
        return std::nullopt;
    case PrivateFile::Contents::State::Read:
        break;
    }
    QFile certificateFile(QDir(folder).filePath(certificateFileName));
    const QByteArray certificate =
        certificateFile.open(QIODevice::ReadOnly) ? certificateFile.read(64 * 1024) : QByteArray();
    std::optional<DeviceIdentity> identity = _fromPem(key.bytes, certificate);
    if (!identity)
        logWarning(QStringLiteral("[Identity] The kept identity in %1 is incomplete or damaged; "
                                  "making a new one")
                       .arg(folder));
    return identity;
}

std::optional<DeviceIdentity> DeviceIdentity::_create(const QString &folder, QString *error)
{
    const Key key(EVP_EC_gen("P-256"));
    const Certificate certificate = key ? selfSigned(key.get()) : nullptr;
    QByteArray keyPem = certificate ? privateKeyPem(key.get()) : QByteArray();
    const QByteArray certificateText =
        certificate ? certificatePem(certificate.get()) : QByteArray();
    if (keyPem.isEmpty() || certificateText.isEmpty()) {
        *error = QStringLiteral("OpenSSL could not make a key pair and certificate");
        return std::nullopt;
    }
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("could not create the folder %1").arg(folder);
        return std::nullopt;
    }
    // The certificate first: a key without its certificate is made anew at the next start,
    // never paired with an older certificate.
    const bool kept =
        PrivateFile::write(QDir(folder).filePath(certificateFileName), certificateText, error)
        && PrivateFile::write(QDir(folder).filePath(keyFileName), keyPem, error);
    std::optional<DeviceIdentity> identity =
        kept ? _fromPem(keyPem, certificateText) : std::nullopt;
    if (kept && !identity)
        *error = QStringLiteral("the new key pair could not be read back");
    if (identity)
        qCInfo(lcIdentity).noquote()
            << QStringLiteral("[Identity] Made a new identity, certificate %1")
                   .arg(identity->fingerprint());
    return identity;
}

// Clears the key's text once Qt holds the key: no copy of it stays behind in freed memory.
std::optional<DeviceIdentity> DeviceIdentity::_fromPem(QByteArray &keyPem,
                                                       const QByteArray &certificatePem)
{
    std::optional<DeviceIdentity> identity;
    if (belongTogether(keyPem, certificatePem)) {
        QSslKey key(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
        QSslCertificate certificate(certificatePem, QSsl::Pem);
        if (!key.isNull() && !certificate.isNull())
            identity = DeviceIdentity(certificate, std::move(key));
    }
    keyPem.fill('\0');
    return identity;
}
