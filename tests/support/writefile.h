// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Writes content to a file at path, replacing what was there, and makes the folders above it
// first. False when the file could not be written whole.
bool writeFile(const QString &path, const QByteArray &content);
