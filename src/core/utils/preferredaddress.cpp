// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/preferredaddress.h"

#include <algorithm>

QHostAddress preferredAddress(const QList<QHostAddress> &addresses)
{
    const auto ipv4 = std::find_if(addresses.cbegin(), addresses.cend(), [](const QHostAddress &a) {
        return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    if (ipv4 != addresses.cend())
        return *ipv4;
    // value() gives a default-constructed address for an empty list.
    return addresses.value(0);
}
