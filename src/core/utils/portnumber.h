// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The TCP port that text names: a whole number from 1 to 65535, or nullopt.
std::optional<quint16> parsePort(const QString &text);
