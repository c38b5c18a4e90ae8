// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/logcategories.h"

Q_LOGGING_CATEGORY(lcAlert, "pebblecast.alert")
Q_LOGGING_CATEGORY(lcFonts, "pebblecast.fonts")
Q_LOGGING_CATEGORY(lcPortal, "pebblecast.portal")
Q_LOGGING_CATEGORY(lcShare, "pebblecast.share")
