// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/startuproutine.h"

#include <QtQml/qqml.h>

// The start-up routine, as the splash screen's property names its type.
struct StartupRoutineForeign
{
    Q_GADGET
    QML_FOREIGN(StartupRoutine)
    QML_NAMED_ELEMENT(StartupRoutine)
    QML_UNCREATABLE("The program makes its start-up routine.")
};
