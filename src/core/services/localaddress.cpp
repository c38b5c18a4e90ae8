// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/localaddress.h"
#include "core/utils/logcategories.h"

#include <QDebug>
#include <QStringList>

namespace LocalAddress {

namespace {

const QString loopbackAddress = QStringLiteral("127.0.0.1");

// The first up interface that the platform reports as Wi-Fi with an IPv4 address; none means
// the enumeration decides.
QString wifiAddress(const NetworkInterfaceList &interfaces)
{
    for (const NetworkInterfaceEntry &iface : interfaces) {
        if (iface.isWifi && iface.isUp && !iface.ipv4Addresses.isEmpty())
            return iface.ipv4Addresses.first().toString();
    }
    return {};
}

} // namespace

QString resolveLocalIp(const NetworkInterfaceList &interfaces)
{
    // The Wi-Fi address is taken as reported, without the range and name tests below.
    const QString wifi = wifiAddress(interfaces);
    // An empty text means that no Wi-Fi interface qualified. Loopback is passed over as well, so
    // that a reachable address on another interface can still win.
    if (!wifi.isEmpty() && wifi != loopbackAddress) {
        qCDebug(lcAddress).noquote().nospace() << "[IP] Wi-Fi query returned " << wifi;
        return wifi;
    }

    QString privateCandidate;
    QString otherCandidate;
    for (const NetworkInterfaceEntry &iface : lanInterfaces(interfaces)) {
        if (_isVirtualInterfaceName(iface.name)) {
            qCDebug(lcAddress).noquote().nospace()
                << "[IP] Skipping virtual interface: " << iface.name;
            continue;
        }
        for (const QHostAddress &address : iface.ipv4Addresses) {
            const QString text = address.toString();
            qCDebug(lcAddress).noquote().nospace()
                << "[IP] Candidate: " << iface.name << " -> " << text;
            // The reference picks the slot to fill, and the emptiness test keeps the first address
            // of each kind. A public address on the first interface and a 192.168 one on the
            // second fill both slots, and the private one wins although it came later.
            QString &candidate = _isPrivateLan(text) ? privateCandidate : otherCandidate;
            if (candidate.isEmpty())
                candidate = text;
        }
    }
    if (!privateCandidate.isEmpty()) {
        qCDebug(lcAddress).noquote().nospace()
            << "[IP] Chose private LAN address: " << privateCandidate;
        return privateCandidate;
    }
    if (!otherCandidate.isEmpty()) {
        qCDebug(lcAddress).noquote().nospace() << "[IP] Chose non-LAN address: " << otherCandidate;
        return otherCandidate;
    }
    qCDebug(lcAddress).noquote() << "[IP] Falling back to 127.0.0.1";
    return loopbackAddress;
}

bool _isPrivateLan(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    // A part that is not a number becomes 0 and so matches no range. For 172 the second part
    // decides: 172.20 is inside 16 to 31, 172.32 is not.
    const int a = parts.at(0).toInt();
    const int b = parts.at(1).toInt();
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
}

bool _isVirtualInterfaceName(const QString &name)
{
    // Entries must be lower case, because isVirtualName() lower-cases only the name. These match
    // anywhere in it, the prefixes below only at its start.
    static const QStringList markers {
        QStringLiteral("hyper-v"),
        QStringLiteral("hyperv"),
        QStringLiteral("vethernet"),
        QStringLiteral("wsl"),
        QStringLiteral("loopback adapter"),
        QStringLiteral("virtualbox"),
        QStringLiteral("vmware"),
        QStringLiteral("vpn"),
        QStringLiteral("tap-"),
        QStringLiteral("tun"),
        QStringLiteral("docker"),
        QStringLiteral("br-"),
    };
    static const QStringList prefixes {QStringLiteral("isatap"), QStringLiteral("teredo")};
    return isVirtualName(name, markers, prefixes);
}

QString safeHostname(const QString &hostName)
{
    if (hostName.isEmpty())
        return QStringLiteral("Unknown");
    // Never cut between the two halves of a surrogate pair: half a character is not valid text.
    qsizetype length = std::min<qsizetype>(hostName.size(), 20);
    // The empty case has returned, so length is at least 1 and the index is valid. With 25 units
    // and a high surrogate at index 19, the cut moves from 20 to 19.
    if (length < hostName.size() && hostName.at(length - 1).isHighSurrogate())
        --length;
    return hostName.left(length);
}

} // namespace LocalAddress
