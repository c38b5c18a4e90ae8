// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/foreign/servicesingleton.h"
#include "core/services/shareintentservice.h"

#include <QtQml/qqmlregistration.h>

struct ShareIntentServiceForeign : ServiceSingleton<ShareIntentService>
{
    Q_GADGET
    QML_FOREIGN(ShareIntentService)
    QML_SINGLETON
    QML_NAMED_ELEMENT(ShareIntentService)
};
