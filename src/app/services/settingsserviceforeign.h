#pragma once

#include "services/settingsservice.h"
#include "servicesingleton.h"

#include <QtQml/qqmlregistration.h>

struct SettingsServiceForeign : ServiceSingleton<SettingsService>
{
    Q_GADGET
    QML_FOREIGN(SettingsService)
    QML_SINGLETON
    QML_NAMED_ELEMENT(SettingsService)
};
