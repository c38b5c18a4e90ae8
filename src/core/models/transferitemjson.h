// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <memory>

class TransferItem;

// The stored form of a transfer record, as the history keeps it: a JSON object whose members
// come in a fixed order, statuses and directions by their stored names, times in milliseconds
// since the epoch. The speed is not stored.
class TransferItemJson
{
public:
    static QJsonObject toJson(const TransferItem &item);
    // The stored form as compact JSON text, with the members in their fixed order.
    static QByteArray toJsonText(const TransferItem &item);
    // A new record from a decoded stored form, or null with the reason in *error.
    static std::unique_ptr<TransferItem> fromJson(const QJsonObject &json,
                                                  QString *error = nullptr);
};
