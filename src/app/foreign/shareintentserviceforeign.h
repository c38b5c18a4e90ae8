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
