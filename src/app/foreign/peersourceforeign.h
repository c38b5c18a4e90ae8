// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/peersource.h"

#include <QtQml/qqml.h>

// What the screens read peers from, as their properties name its type.
struct PeerSourceForeign
{
    Q_GADGET
    QML_FOREIGN(PeerSource)
    QML_NAMED_ELEMENT(PeerSource)
    QML_UNCREATABLE("The discovery service is the peer source.")
};
