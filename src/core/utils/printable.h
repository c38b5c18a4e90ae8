// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Text from a peer (names of senders, files and devices) made safe to print on a terminal:
// control characters, which could move the cursor or rewrite the screen, become '?'.
QString printable(const QString &text);
