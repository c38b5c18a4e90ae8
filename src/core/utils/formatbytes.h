// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// The text of a byte count, the one every screen and the command line show: "1023 B",
// "1.0 KB", "4.77 MB", "1.00 GB" (binary multiples).
QString formatBytes(qint64 bytes);
