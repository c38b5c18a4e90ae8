// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHostAddress>
#include <QList>

// The address to connect to among those a host name has: the first IPv4 one, since the beacons
// and the listener are IPv4, else the first; a null address when there is none.
QHostAddress preferredAddress(const QList<QHostAddress> &addresses);
