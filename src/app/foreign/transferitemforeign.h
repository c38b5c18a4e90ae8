// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/transferitem.h"

#include <QtQml/qqml.h>

// A transfer record, as the screens' properties name its type.
struct TransferItemForeign
{
    Q_GADGET
    QML_FOREIGN(TransferItem)
    QML_NAMED_ELEMENT(TransferItem)
    QML_UNCREATABLE("Records come from the transfer service.")
};
