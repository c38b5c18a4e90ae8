// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/peertrust.h"

PeerTrust::PeerTrust(TrustStore::TrustState state, const QString &name, const QString &code)
    : m_state(state)
    , m_name(name)
    , m_code(code)
{ }

PeerTrust PeerTrust::of(const TrustStore &trust, const QString &ownFingerprint, const QString &name,
                        const QString &fingerprint)
{
    const TrustStore::TrustState state = trust.stateOf(name, fingerprint);
    const QString code = state == TrustStore::TrustState::newDevice
        ? TrustStore::pairingCode(ownFingerprint, fingerprint)
        : QString();
    return {state, name, code};
}

QString PeerTrust::rowText() const
{
    return TrustStore::describe(m_state, m_name, m_code);
}

QString PeerTrust::markText() const
{
    if (m_state == TrustStore::TrustState::verified)
        return QStringLiteral("Verified");
    return rowText();
}
