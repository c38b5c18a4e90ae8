// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/networkinterfaces.h"

#include <QHostInfo>
#include <QString>

// The choice of this machine's IPv4 address to announce, and a short host name as a last-resort
// display name. Both run once at start-up and hold no state.
namespace LocalAddress {

// The Wi-Fi interface's address when there is one; else the first private LAN address of a
// non-virtual interface, else its first other address, else "127.0.0.1". Logs each step.
QString resolveLocalIp(const NetworkInterfaceList &interfaces = systemNetworkInterfaces());

// 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16, judged from the first two parts of the text.
bool _isPrivateLan(const QString &address);

// Hypervisor switches, VPNs, tunnels and containers, judged by name; Wi-Fi Direct never is.
bool _isVirtualInterfaceName(const QString &name);

// The host name cut to 20 UTF-16 code units, or "Unknown" when there is none.
QString safeHostname(const QString &hostName = QHostInfo::localHostName());

} // namespace LocalAddress
