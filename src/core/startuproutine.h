// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"

#include <QObject>
#include <QString>

// The work that runs before the first interactive step, as the splash screen waits for it:
// doInit() starts it, and it ends with exactly one of initDone() and initFailed().
class StartupRoutine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void doInit() = 0;

Q_SIGNALS:
    void initDone(const DeviceInfo &own, bool showOnboarding);
    // A sentence for the user, e.g. when another copy already holds the transfer port.
    void initFailed(const QString &reason);
};
