// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Creates a file in folder with the given contents that can be read but never replaced, even
// by root: its name is so long that no lock or temporary file fits beside it. Returns its
// path, or an empty text when it could not be made.
QString createUnwritableFile(const QString &folder, const QByteArray &contents);
