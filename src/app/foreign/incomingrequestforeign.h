// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/incomingrequest.h"

#include <QtQml/qqml.h>

// A peer's offer of a batch, as the screens' properties name its type.
struct IncomingRequestForeign
{
    Q_GADGET
    QML_FOREIGN(IncomingRequest)
    QML_NAMED_ELEMENT(IncomingRequest)
    QML_UNCREATABLE("Requests come from the transfer service.")
};
