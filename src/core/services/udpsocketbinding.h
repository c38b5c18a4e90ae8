// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUdpSocket>

#include <memory>

// Binds a broadcast-capable UDP socket to 0.0.0.0:port with address reuse, and port reuse when
// asked. Qt's bind modes set only address reuse, so the socket is made and bound natively and
// then handed to QUdpSocket. Returns nullptr with the system's error text in *error on failure.
std::unique_ptr<QUdpSocket> bindUdpSocket(quint16 port, bool reusePort, QString *error);
