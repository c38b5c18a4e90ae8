// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/foreign/servicesingleton.h"
#include "core/services/discoveryservice.h"

#include <QtQml/qqmlregistration.h>

struct DiscoveryServiceForeign : ServiceSingleton<DiscoveryService>
{
    Q_GADGET
    QML_FOREIGN(DiscoveryService)
    QML_SINGLETON
    QML_NAMED_ELEMENT(DiscoveryService)
};
