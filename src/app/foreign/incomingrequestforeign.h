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
