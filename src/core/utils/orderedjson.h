// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <utility>

using JsonMembers = QList<std::pair<QString, QJsonValue>>;

// Compact JSON text of an object whose members keep the given order. QJsonObject sorts its
// keys, but stored records are written in a fixed member order that readers may rely on.
QByteArray orderedCompactJson(const JsonMembers &members);
