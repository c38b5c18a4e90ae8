// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"

#include <QtQml/qqml.h>

// A device's record, as the screens' properties name its type: a value, read by its members.
struct DeviceInfoForeign
{
    Q_GADGET
    QML_FOREIGN(DeviceInfo)
    QML_VALUE_TYPE(deviceInfo)
};
