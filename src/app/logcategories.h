// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The window's log lines, one category per area under "pebblecast.", as in the core
// (core/utils/logcategories.h). Each line begins with its category's name as its "[Area]" tag.
Q_DECLARE_LOGGING_CATEGORY(lcAlert)
Q_DECLARE_LOGGING_CATEGORY(lcFonts)
Q_DECLARE_LOGGING_CATEGORY(lcPortal)
Q_DECLARE_LOGGING_CATEGORY(lcShare)
