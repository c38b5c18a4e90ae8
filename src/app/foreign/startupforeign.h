// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/foreign/servicesingleton.h"
#include "core/startup.h"

#include <QtQml/qqmlregistration.h>

// The program's start-up routine, which the splash screen runs and waits for.
struct StartupForeign : ServiceSingleton<Startup>
{
    Q_GADGET
    QML_FOREIGN(Startup)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Startup)
};
