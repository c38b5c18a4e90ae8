// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Writes size random bytes to path, making its folder, and returns them: content that shows
// wherever any of it went. Empty when the file could not be written.
QByteArray writeRandomFile(const QString &path, qint64 size);
