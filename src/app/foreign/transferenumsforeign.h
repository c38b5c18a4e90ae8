// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/incomingrequest.h"
#include "core/models/transferstatus.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The core's enumerations for the screens, which compare TransferStatus.Completed,
// TransferDirection.Receiving and RequestDecision.Accepted. QML reads enum keys only when they
// start with a capital, so the keys are spelt here with one; each value is the core's own, and a
// record's status and direction and a request's decision compare equal to them.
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

namespace RequestDecisionForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(RequestDecision)

enum class Value {
    Open = int(IncomingRequest::Decision::open),
    Accepted = int(IncomingRequest::Decision::accepted),
    Declined = int(IncomingRequest::Decision::declined),
};
Q_ENUM_NS(Value)

} // namespace RequestDecisionForeign
