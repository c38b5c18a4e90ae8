// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/transferstatus.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The core's enumerations for the screens, which compare TransferStatus.Completed and
// TransferDirection.Receiving. QML reads enum keys only when they start with a capital, so the
// keys are spelt here with one; each value is the core's own, and a record's status and
// direction compare equal to them.
namespace TransferStatusForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(TransferStatus)

enum class Value {
    Pending = int(TransferStatus::pending),
    InProgress = int(TransferStatus::inProgress),
    Completed = int(TransferStatus::completed),
    Failed = int(TransferStatus::failed),
    Cancelled = int(TransferStatus::cancelled),
};
Q_ENUM_NS(Value)

} // namespace TransferStatusForeign

namespace TransferDirectionForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(TransferDirection)

enum class Value {
    Sending = int(TransferDirection::sending),
    Receiving = int(TransferDirection::receiving),
};
Q_ENUM_NS(Value)

} // namespace TransferDirectionForeign
