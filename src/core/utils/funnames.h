// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The fixed list of display names that a new installation picks from, and the pick itself.
namespace FunNames {

// The 103 names in their fixed order: the same identifier gives the same name everywhere.
const QStringList &all();

} // namespace FunNames

// The display name for an identifier: a 31-bit polynomial hash of its UTF-16 code units
// (h = h * 31 + c, modulo 2^31) picks the entry at h modulo the list's length.
QString pickFunName(const QString &id);
