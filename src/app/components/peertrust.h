// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/truststore.h"

#include <QString>

// What the window says about who a peer is, in the light of the remembered devices: the words
// of the request dialog's row, and the shorter ones of the mark on a device tile and the send
// screen. A new device's words carry the code that both ends show.
class PeerTrust
{
public:
    PeerTrust(TrustStore::TrustState state, const QString &name, const QString &code);

    // A peer that goes by name and presents the certificate with fingerprint (empty: none),
    // judged by the remembered devices of trust; its code pairs it with ownFingerprint.
    static PeerTrust of(const TrustStore &trust, const QString &ownFingerprint, const QString &name,
                        const QString &fingerprint);

    TrustStore::TrustState state() const { return m_state; }
    // True for a peer that is not the remembered device its name says.
    bool warns() const { return m_state == TrustStore::TrustState::impostor; }
    // "Verified device", "New device · code 123 456", "Not encrypted" or the warning.
    QString rowText() const;
    // "Verified", "New device · code 123 456", "Not encrypted" or the warning.
    QString markText() const;

private:
    TrustStore::TrustState m_state;
    QString m_name;
    QString m_code;
};
