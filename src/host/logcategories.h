// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The host program's log lines, one category per area under "pebblecast.", as in the core
// (core/utils/logcategories.h). Each line begins with its category's name as its "[Area]" tag;
// the timing lines are a part of the host's and carry its tag.
Q_DECLARE_LOGGING_CATEGORY(lcHost)
Q_DECLARE_LOGGING_CATEGORY(lcInstance)
// Off unless asked for (QT_LOGGING_RULES="pebblecast.host.timing.debug=true"): the moment the
// first frame is on screen, which bench/ subtracts from the moment it started the program.
Q_DECLARE_LOGGING_CATEGORY(lcTiming)
