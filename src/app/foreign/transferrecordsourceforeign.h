// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/transferrecordsource.h"

#include <QtQml/qqml.h>

// What the screens read records and requests from, as their properties name its type.
struct TransferRecordSourceForeign
{
    Q_GADGET
    QML_FOREIGN(TransferRecordSource)
    QML_NAMED_ELEMENT(TransferRecordSource)
    QML_UNCREATABLE("The transfer service is the record source.")
};
