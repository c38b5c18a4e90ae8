// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/logcategories.h"

Q_LOGGING_CATEGORY(lcHost, "pebblecast.host")
Q_LOGGING_CATEGORY(lcInstance, "pebblecast.instance")
Q_LOGGING_CATEGORY(lcTiming, "pebblecast.host.timing", QtInfoMsg)
