// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Files and folders under names given as bytes, which need not be valid UTF-8. Qt's paths are
// text and skip such names, so a QTemporaryDir cannot remove them: removeTree can.

// Makes an empty file, or a folder, at the path given as bytes; false when it could not.
bool createNative(const QByteArray &path, bool folder);

// Removes path with everything below it, whatever the names, without following links.
bool removeTree(const QString &path);
