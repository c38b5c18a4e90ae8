// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One network interface as the platform reports it, reduced to what the address choice and the
// discovery broadcast list read. Tests build these lists by hand.
struct NetworkInterfaceEntry
{
    QString name;
    bool isWifi = false;
    bool isUp = false;
    QList<QHostAddress> ipv4Addresses;
};

using NetworkInterfaceList = QList<NetworkInterfaceEntry>;
using NetworkInterfaceLister = std::function<NetworkInterfaceList()>;

// Every interface of this machine with its IPv4 addresses, in the platform's order. The name is
// the human-readable one ("Wi-Fi", "vEthernet (WSL)" on Windows, "eth0" on Linux).
NetworkInterfaceList systemNetworkInterfaces();

// The enumeration that both the broadcast list and the address choice walk: interfaces that are
// up, with their loopback and link-local addresses removed, and without those left with none.
NetworkInterfaceList lanInterfaces(const NetworkInterfaceList &interfaces);

// The name test for virtual adapters: the name is lower-cased; one that contains "wi-fi direct"
// is never virtual; otherwise one that contains any marker or begins with any prefix is.
bool isVirtualName(const QString &name, const QStringList &markers,
                   const QStringList &prefixes = {});
