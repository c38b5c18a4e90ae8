// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// The SHA-256 of the file at path in hexadecimal, or an empty array when it cannot be read:
// equal hashes mean a file arrived byte for byte.
QByteArray sha256Hex(const QString &path);
