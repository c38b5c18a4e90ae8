// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <optional>

// The two enumerations of a transfer record, in one meta-object namespace so that the
// screens can name their values. Their stored names (history JSON) are the identifiers.
namespace TransferEnums {
Q_NAMESPACE

enum class TransferStatus {
    pending,
    inProgress,
    completed,
    failed,
    cancelled,
};
Q_ENUM_NS(TransferStatus)

enum class TransferDirection {
    sending,
    receiving,
};
Q_ENUM_NS(TransferDirection)

// Completed, failed and cancelled items never change again.
bool isFinalStatus(TransferStatus status);

QString storedName(TransferStatus status);
QString storedName(TransferDirection direction);
std::optional<TransferStatus> transferStatusFromStoredName(const QString &name);
std::optional<TransferDirection> transferDirectionFromStoredName(const QString &name);

} // namespace TransferEnums

using TransferEnums::TransferDirection;
using TransferEnums::TransferStatus;
