// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// The text of a count of things, the one every screen and the command line show: digits in
// groups of three, "10,000".
QString formatCount(qint64 count);
