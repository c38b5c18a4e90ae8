// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/remembereddevice.h"

#include <QList>
#include <QObject>
#include <QString>

class KeyValueStore;

// Who is on the other end: the devices this installation remembers by their certificates, and
// what a peer is in their light. A device is verified when its certificate is remembered, new
// when it is not, not encrypted when it has none; a device that takes the name of a remembered
// device with another certificate, or with none, is not that device.
class TrustStore : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrustStore)
    Q_PROPERTY(QList<RememberedDevice> devices READ devices NOTIFY changed)

public:
    enum class TrustState {
        verified,
        newDevice,
        notEncrypted,
        impostor,
    };
    Q_ENUM(TrustState)

    explicit TrustStore(KeyValueStore &store, QObject *parent = nullptr);

    // Ordered by name.
    QList<RememberedDevice> devices() const;
    // What a peer that goes by name and presents the certificate with fingerprint (empty: no
    // certificate) is.
    Q_INVOKABLE TrustState stateOf(const QString &name, const QString &fingerprint) const;
    // The remembered device that goes by this name, if any.
    std::optional<RememberedDevice> deviceNamed(const QString &name) const;

    // After a completed transfer: the device is remembered under this name and certificate,
    // in place of any remembered one with the same name or the same certificate. It keeps
    // accepting automatically only if the certificate is the one that was remembered.
    void remember(const QString &name, const QString &fingerprint);
    // Whether batches from the remembered device with this certificate are accepted without
    // asking; false when no remembered device has it.
    bool setAutoAccept(const QString &fingerprint, bool on);
    // True only for a peer that presents the certificate of a remembered device marked so: a
    // verified one. A name alone never counts.
    bool acceptsAutomatically(const QString &fingerprint) const;
    // False when no remembered device has this name.
    Q_INVOKABLE bool forget(const QString &name);

    // The six digits that two people compare on first contact, the same on both ends: the
    // SHA-256 over both fingerprints in sorted order, its first four bytes as a big-endian
    // number modulo 1,000,000, written as "123 456".
    Q_INVOKABLE static QString pairingCode(const QString &ownFingerprint,
                                           const QString &peerFingerprint);
    // The words shown for a peer's state: "Verified device", "New device · code 123 456",
    // "Not encrypted", or for an impostor "This is not the NAME you know".
    static QString describe(TrustState state, const QString &name, const QString &code);

Q_SIGNALS:
    void changed();

private:
    void _store(const QList<RememberedDevice> &devices);

    KeyValueStore &m_store;
};
