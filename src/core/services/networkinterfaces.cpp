// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/networkinterfaces.h"

#include <QNetworkInterface>

#include <algorithm>

NetworkInterfaceList systemNetworkInterfaces()
{
    NetworkInterfaceList result;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        NetworkInterfaceEntry entry;
        entry.name = iface.humanReadableName();
        entry.isWifi = iface.type() == QNetworkInterface::Wifi;
        entry.isUp = iface.flags().testFlag(QNetworkInterface::IsUp);
        const QList<QNetworkAddressEntry> addresses = iface.addressEntries();
        for (const QNetworkAddressEntry &address : addresses) {
            // IPv6 addresses are dropped here, but an interface left with no address is still
            // appended, so callers must expect an empty list.
            if (address.ip().protocol() == QAbstractSocket::IPv4Protocol)
                entry.ipv4Addresses.append(address.ip());
        }
        result.append(entry);
    }
    return result;
}

NetworkInterfaceList lanInterfaces(const NetworkInterfaceList &interfaces)
{
    NetworkInterfaceList result;
    for (const NetworkInterfaceEntry &iface : interfaces) {
        if (!iface.isUp)
            continue;
        // The filter works on a copy, since the caller's list is const and keeps its addresses.
        NetworkInterfaceEntry kept = iface;
        kept.ipv4Addresses.removeIf([](const QHostAddress &address) {
            return address.isLoopback() || address.isLinkLocal();
        });
        if (!kept.ipv4Addresses.isEmpty())
            result.append(kept);
    }
    return result;
}

bool isVirtualName(const QString &name, const QStringList &markers, const QStringList &prefixes)
{
    const QString lower = name.toLower();
    // Tested before the markers, so that this exception wins even when the name also contains one
    // of them.
    if (lower.contains(QLatin1String("wi-fi direct")))
        return false;
    // An empty list matches nothing, so leaving out the prefixes makes the markers alone decide.
    return std::any_of(markers.cbegin(), markers.cend(),
                       [&lower](const QString &marker) { return lower.contains(marker); })
        || std::any_of(prefixes.cbegin(), prefixes.cend(),
                       [&lower](const QString &prefix) { return lower.startsWith(prefix); });
}
