// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// Writes size random bytes to a file at path, replacing what was there, and makes the folders
// above it first: content that no two files share by chance, so that equal hashes mean the file
// arrived whole and in order. A large file is written a block at a time. False when the file
// could not be written whole.
bool writeRandomFile(const QString &path, qint64 size);
