// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/logcategories.h"

Q_LOGGING_CATEGORY(lcAddress, "pebblecast.ip")
Q_LOGGING_CATEGORY(lcDiscovery, "pebblecast.discovery")
Q_LOGGING_CATEGORY(lcHistory, "pebblecast.history")
Q_LOGGING_CATEGORY(lcIdentity, "pebblecast.identity")
Q_LOGGING_CATEGORY(lcServer, "pebblecast.tcpserver")
Q_LOGGING_CATEGORY(lcStartup, "pebblecast.startup")
Q_LOGGING_CATEGORY(lcStore, "pebblecast.store")
Q_LOGGING_CATEGORY(lcTransfer, "pebblecast.filetransfer")
