// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// What one instance announces about itself, and what this instance knows about a peer it heard:
// who it is, where it accepts transfers, what it runs on and whether its user is receiving.
// An immutable value; two records are the same device when their ids are equal.
class DeviceInfo
{
    Q_GADGET
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString ip READ ip CONSTANT)
    Q_PROPERTY(qint64 port READ port CONSTANT)
    Q_PROPERTY(QDateTime lastSeen READ lastSeen CONSTANT)
    Q_PROPERTY(bool isReceiving READ isReceiving CONSTANT)
    Q_PROPERTY(QString platform READ platform CONSTANT)
    Q_PROPERTY(bool acceptsFolders READ acceptsFolders CONSTANT)
    Q_PROPERTY(QString tlsFingerprint READ tlsFingerprint CONSTANT)

public:
    DeviceInfo() = default;
    DeviceInfo(QString id, QString name, QString ip, qint64 port, QDateTime lastSeen,
               bool isReceiving, QString platform, bool acceptsFolders = false,
               QString tlsFingerprint = {});

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString ip() const { return m_ip; }
    qint64 port() const { return m_port; }
    QDateTime lastSeen() const { return m_lastSeen; }
    bool isReceiving() const { return m_isReceiving; }
    QString platform() const { return m_platform; }
    // Whether the device announced "folders": it takes file names with folders in them
    // ("photos/2024/a.jpg") and recreates the folders.
    bool acceptsFolders() const { return m_acceptsFolders; }
    // The fingerprint of the certificate the device announced with "tls" (64 lowercase hex
    // digits), which it presents when a batch comes to it encrypted; empty for a device that
    // takes batches only in the clear.
    QString tlsFingerprint() const { return m_tlsFingerprint; }

    // The six announced members, "folders" (true) after them for a device that takes folders,
    // and "tls" after that for a device that encrypts; lastSeen is local knowledge and never
    // leaves the instance.
    QJsonObject toJson() const;
    // The compact JSON text of toJson() with its members in the announced order
    // id, name, ip, port, recv, platform[, folders][, tls] (QJsonObject itself would sort them).
    QString toBeacon() const;
    // Reads the announced members; nullopt (with a reason in *error) when a required member is
    // missing or one of the six has the wrong type, or "ip" is not a dotted IPv4 address.
    // Only "folders":true announces folders; any other value of it counts as not announced, as
    // it does for a peer that has never heard of it. Likewise only a "tls" of exactly the
    // fingerprint's form announces encryption; anything else reads as a device that has none.
    // lastSeen becomes the current time.
    static std::optional<DeviceInfo> fromJson(const QJsonObject &json, QString *error = nullptr);

    DeviceInfo copyWith(std::optional<QString> name = {}, std::optional<QDateTime> lastSeen = {},
                        std::optional<bool> isReceiving = {}) const;
    // The same device reached through the certificate with this fingerprint, or in the clear
    // when it is empty.
    DeviceInfo withTlsFingerprint(const QString &fingerprint) const;

    // Whether both records announce the same: every member but lastSeen is equal.
    bool announcesSameAs(const DeviceInfo &other) const;

    Q_INVOKABLE QString toString() const;

    friend bool operator==(const DeviceInfo &a, const DeviceInfo &b) { return a.m_id == b.m_id; }
    friend size_t qHash(const DeviceInfo &device, size_t seed = 0) noexcept
    {
        return qHash(device.m_id, seed);
    }

private:
    QString m_id;
    QString m_name;
    QString m_ip;
    qint64 m_port = 0;
    QDateTime m_lastSeen;
    bool m_isReceiving = false;
    QString m_platform;
    bool m_acceptsFolders = false;
    QString m_tlsFingerprint;
};
