// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/foreign/servicesingleton.h"
#include "core/services/settingsservice.h"

#include <QtQml/qqmlregistration.h>

struct SettingsServiceForeign : ServiceSingleton<SettingsService>
{
    Q_GADGET
    QML_FOREIGN(SettingsService)
    QML_SINGLETON
    QML_NAMED_ELEMENT(SettingsService)
};
