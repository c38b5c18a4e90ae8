// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/deviceinfo.h"

#include "core/utils/fingerprint.h"

#include <QCborValue>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>

#include <tuple>

namespace {

// QJsonDocument only writes arrays and objects, so one value is written as a one-element array
// and the brackets are cut off; the escaping is then exactly the encoder's own.
QByteArray encodeValue(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    // Port 45679 is written as [45679], 7 bytes, and mid(1, 5) leaves 45679.
    return array.mid(1, array.size() - 2);
}

// Returns false in every case, so that a reader can report the reason and leave in one statement.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool readString(const QJsonObject &json, const QString &key, QString *out, QString *error)
{
    // A missing key gives an undefined value, which is refused like a wrong type. An empty string
    // is accepted.
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return fail(error, QStringLiteral("\"%1\" must be a string").arg(key));
    *out = value.toString();
    return true;
}

// The decoder turns integral numbers into integers; a fraction or a value beyond 64 bits stays
// a double and is refused.
bool readInteger(const QJsonObject &json, const QString &key, qint64 *out, QString *error)
{
    // QJsonValue has one type for all numbers, while QCborValue tells integers from doubles: 8080
    // passes, 8080.5 does not.
    const QCborValue value = QCborValue::fromJsonValue(json.value(key));
    if (!value.isInteger())
        return fail(error, QStringLiteral("\"%1\" must be an integer").arg(key));
    *out = value.toInteger();
    return true;
}

// A TCP port: an announced value outside 0 to 65535 is refused rather than cut to 16 bits, which
// would send to some other port.
bool readPort(const QJsonObject &json, qint64 *out, QString *error)
{
    if (!readInteger(json, QStringLiteral("port"), out, error))
        return false;
    // Cut to 16 bits, 70000 would become 4464. *out already holds the refused value here, so
    // callers must not use it after a failure.
    if (*out < 0 || *out > 65535)
        return fail(error, QStringLiteral("\"port\" must be within 0 and 65535"));
    return true;
}

// The address that senders connect to and that the window shows: four dotted decimal numbers,
// written as Qt writes them. A host name would be looked up, a short form such as "127.1" or a
// leading zero read as some other address, and anything else is no address at all.
bool readIpv4(const QJsonObject &json, QString *out, QString *error)
{
    if (!readString(json, QStringLiteral("ip"), out, error))
        return false;
    const QHostAddress address(*out);
    if (address.protocol() != QAbstractSocket::IPv4Protocol || address.toString() != *out)
        return fail(error, QStringLiteral("\"ip\" must be a dotted IPv4 address"));
    return true;
}

bool readOptionalBool(const QJsonObject &json, const QString &key, bool *out, QString *error)
{
    const QJsonValue value = json.value(key);
    // Absent and null both mean false, but a value of another type, such as "yes", fails the whole
    // record.
    if (value.isUndefined() || value.isNull()) {
        *out = false;
        return true;
    }
    if (!value.isBool())
        return fail(error, QStringLiteral("\"%1\" must be a boolean").arg(key));
    *out = value.toBool();
    return true;
}

bool readOptionalString(const QJsonObject &json, const QString &key, QString *out, QString *error)
{
    const QJsonValue value = json.value(key);
    // Absent or null gives an empty string; anything else must pass readString(), so a number is
    // refused.
    if (value.isUndefined() || value.isNull()) {
        out->clear();
        return true;
    }
    return readString(json, key, out, error);
}

} // namespace

DeviceInfo::DeviceInfo(QString id, QString name, QString ip, qint64 port, QDateTime lastSeen,
                       bool isReceiving, QString platform, bool acceptsFolders,
                       QString tlsFingerprint)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_ip(std::move(ip))
    , m_port(port)
    , m_lastSeen(std::move(lastSeen))
    , m_isReceiving(isReceiving)
    , m_platform(std::move(platform))
    , m_acceptsFolders(acceptsFolders)
    , m_tlsFingerprint(std::move(tlsFingerprint))
{ }

QJsonObject DeviceInfo::toJson() const
{
    QJsonObject json {
        {QStringLiteral("id"), m_id},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("ip"), m_ip},
        {QStringLiteral("port"), m_port},
        {QStringLiteral("recv"), m_isReceiving},
        {QStringLiteral("platform"), m_platform},
    };
    // Left out rather than false, so a device without it is written exactly as before.
    if (m_acceptsFolders)
        json.insert(QStringLiteral("folders"), true);
    if (!m_tlsFingerprint.isEmpty())
        json.insert(QStringLiteral("tls"), m_tlsFingerprint);
    return json;
}

QString DeviceInfo::toBeacon() const
{
    const QJsonObject json = toJson();
    QByteArrayList members;
    for (const char *key : {"id", "name", "ip", "port", "recv", "platform", "folders", "tls"}) {
        const QString name = QString::fromLatin1(key);
        if (json.contains(name))
            members += encodeValue(name) + ':' + encodeValue(json.value(name));
    }
    return QString::fromUtf8('{' + members.join(',') + '}');
}

std::optional<DeviceInfo> DeviceInfo::fromJson(const QJsonObject &json, QString *error)
{
    DeviceInfo device;
    const bool ok = readString(json, QStringLiteral("id"), &device.m_id, error)
        && readString(json, QStringLiteral("name"), &device.m_name, error)
        && readIpv4(json, &device.m_ip, error) && readPort(json, &device.m_port, error)
        && readOptionalBool(json, QStringLiteral("recv"), &device.m_isReceiving, error)
        && readOptionalString(json, QStringLiteral("platform"), &device.m_platform, error);
    if (!ok)
        return std::nullopt;
    device.m_acceptsFolders = json.value(QStringLiteral("folders")) == QJsonValue(true);
    const QString tls = json.value(QStringLiteral("tls")).toString();
    if (Fingerprint::isValid(tls))
        device.m_tlsFingerprint = tls;
    // The same moment as the local time, read without the time zone: on Linux every local
    // reading of the clock looks at /etc/localtime again, and a busy network brings hundreds
    // of beacons a second.
    device.m_lastSeen = QDateTime::currentDateTimeUtc();
    return device;
}

bool DeviceInfo::announcesSameAs(const DeviceInfo &other) const
{
    return std::tie(m_id, m_name, m_ip, m_port, m_isReceiving, m_platform, m_acceptsFolders,
                    m_tlsFingerprint)
        == std::tie(other.m_id, other.m_name, other.m_ip, other.m_port, other.m_isReceiving,
                    other.m_platform, other.m_acceptsFolders, other.m_tlsFingerprint);
}

// An argument left as nullopt keeps the current value, whereas an empty name is a value and
// replaces it.
DeviceInfo DeviceInfo::copyWith(std::optional<QString> name, std::optional<QDateTime> lastSeen,
                                std::optional<bool> isReceiving) const
{
    DeviceInfo copy = *this;
    if (name)
        copy.m_name = std::move(*name);
    if (lastSeen)
        copy.m_lastSeen = std::move(*lastSeen);
    if (isReceiving)
        copy.m_isReceiving = *isReceiving;
    return copy;
}

DeviceInfo DeviceInfo::withTlsFingerprint(const QString &fingerprint) const
{
    DeviceInfo copy = *this;
    copy.m_tlsFingerprint = fingerprint;
    return copy;
}

QString DeviceInfo::toString() const
{
    // All four values go in with a single arg() call, so a name that contains "%2" stays as it is.
    return QStringLiteral("DeviceInfo(name=%1, ip=%2, platform=%3, receiving=%4)")
        .arg(m_name, m_ip, m_platform,
             m_isReceiving ? QStringLiteral("true") : QStringLiteral("false"));
}
