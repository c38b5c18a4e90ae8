// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// Makes a file of size bytes, all of them a hole, at path: a long stream that costs nothing to
// make, for a send that is still running when the test steps in. False when it could not.
bool makeSparseFile(const QString &path, qint64 size);
