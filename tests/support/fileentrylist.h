// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileentry.h"

#include <QList>
#include <QVariantList>

// The entries of a request as a Qt Quick test writes them: each a map with "name" and "size".
QList<FileEntry> fileEntryList(const QVariantList &files);
