// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The core's log lines, one category per area, all under "pebblecast.". Each line begins with
// its category's name as its "[Area]" tag ("[TcpServer]" for pebblecast.tcpserver), so that a
// log read without categories still says where a line came from. The command line turns the
// debug and info lines of these categories off unless asked (-v).
Q_DECLARE_LOGGING_CATEGORY(lcAddress)
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
Q_DECLARE_LOGGING_CATEGORY(lcIdentity)
Q_DECLARE_LOGGING_CATEGORY(lcServer)
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcTransfer)
