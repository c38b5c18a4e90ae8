// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// When a batch of `needed` bytes does not fit in `available` free bytes, the line that says
// so, both figures as formatBytes writes them: "Needs 4.20 GB, 1.10 GB free". Nothing when it
// fits.
std::optional<QString> spaceShortfall(qint64 needed, qint64 available);

// The same for the folder that would receive the batch, from the free space of the file system
// it is on (or, while it does not exist yet, the one of its nearest existing parent). Nothing
// when the batch fits or the free space cannot be told.
std::optional<QString> spaceShortfall(qint64 needed, const QString &folder);
