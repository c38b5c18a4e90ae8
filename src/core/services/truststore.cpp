// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/truststore.h"

#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/utils/logcategories.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>

namespace {

// Picks the remembered device that goes by name.
auto named(const QString &name)
{
    return [&name](const RememberedDevice &device) {
        return device.name == name;
    };
}

// Picks the remembered device that presents the certificate with fingerprint.
auto presenting(const QString &fingerprint)
{
    return [&fingerprint](const RememberedDevice &device) {
        return device.fingerprint == fingerprint;
    };
}

} // namespace

TrustStore::TrustStore(KeyValueStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{ }

QList<RememberedDevice> TrustStore::devices() const
{
    QList<RememberedDevice> devices;
    for (const QString &text : m_store.textList(SettingsKeys::RememberedDevices)) {
        if (std::optional<RememberedDevice> device = RememberedDevice::fromJsonText(text))
            devices.append(*device);
    }
    std::sort(devices.begin(), devices.end(),
              [](const RememberedDevice &a, const RememberedDevice &b) { return a.name < b.name; });
    return devices;
}

TrustStore::TrustState TrustStore::stateOf(const QString &name, const QString &fingerprint) const
{
    // One reading of the remembered devices for both questions: the window asks this of every
    // listed peer whenever it draws its mark.
    const QList<RememberedDevice> known = devices();
    if (!fingerprint.isEmpty()
        && std::any_of(known.cbegin(), known.cend(), presenting(fingerprint)))
        return TrustState::verified;
    if (std::any_of(known.cbegin(), known.cend(), named(name)))
        return TrustState::impostor;
    return fingerprint.isEmpty() ? TrustState::notEncrypted : TrustState::newDevice;
}

std::optional<RememberedDevice> TrustStore::deviceNamed(const QString &name) const
{
    const QList<RememberedDevice> known = devices();
    const auto found = std::find_if(known.cbegin(), known.cend(), named(name));
    return found == known.cend() ? std::nullopt : std::optional(*found);
}

void TrustStore::remember(const QString &name, const QString &fingerprint)
{
    QList<RememberedDevice> known = devices();
    const bool autoAccept = acceptsAutomatically(fingerprint);
    known.removeIf([&](const RememberedDevice &device) {
        return device.name == name || device.fingerprint == fingerprint;
    });
    known.append({name, fingerprint, QDateTime::currentDateTime(), autoAccept});
    _store(known);
}

bool TrustStore::setAutoAccept(const QString &fingerprint, bool on)
{
    QList<RememberedDevice> known = devices();
    const auto found = std::find_if(known.begin(), known.end(), presenting(fingerprint));
    if (found == known.end())
        return false;
    found->autoAccept = on;
    _store(known);
    return true;
}

bool TrustStore::acceptsAutomatically(const QString &fingerprint) const
{
    const QList<RememberedDevice> known = devices();
    const auto found = std::find_if(known.cbegin(), known.cend(), presenting(fingerprint));
    return !fingerprint.isEmpty() && found != known.cend() && found->autoAccept;
}

bool TrustStore::forget(const QString &name)
{
    QList<RememberedDevice> known = devices();
    if (known.removeIf(named(name)) == 0)
        return false;
    _store(known);
    return true;
}

void TrustStore::_store(const QList<RememberedDevice> &devices)
{
    QStringList texts;
    for (const RememberedDevice &device : devices)
        texts.append(QString::fromUtf8(device.toJsonText()));
    if (!m_store.setTextList(SettingsKeys::RememberedDevices, texts))
        qCWarning(lcStore).noquote()
            << QStringLiteral("[Store] could not store the remembered devices");
    Q_EMIT changed();
}

QString TrustStore::pairingCode(const QString &ownFingerprint, const QString &peerFingerprint)
{
    const auto [first, second] = std::minmax(ownFingerprint, peerFingerprint);
    const QByteArray digest =
        QCryptographicHash::hash((first + second).toLatin1(), QCryptographicHash::Sha256);
    const quint32 number = qFromBigEndian<quint32>(digest.constData()) % 1000000;
    return QStringLiteral("%1 %2")
        .arg(number / 1000, 3, 10, QLatin1Char('0'))
        .arg(number % 1000, 3, 10, QLatin1Char('0'));
}

QString TrustStore::describe(TrustState state, const QString &name, const QString &code)
{
    switch (state) {
    case TrustState::verified:
        return QStringLiteral("Verified device");
    case TrustState::newDevice:
        return QStringLiteral("New device · code %1").arg(code);
    case TrustState::notEncrypted:
        return QStringLiteral("Not encrypted");
    case TrustState::impostor:
        return QStringLiteral("This is not the %1 you know").arg(name);
    }
    Q_UNREACHABLE();
}
