// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"

#include <QList>
#include <QObject>

// The peers this device has heard of, as the window's models read them: the discovery service,
// or a table that a screen test fills.
class PeerSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<DeviceInfo> peers() const = 0;
    // Announces whether this device is ready to receive.
    virtual void setReceivingMode(bool receiving) = 0;
    // Forgets every peer; they return with their next announcements.
    Q_INVOKABLE virtual void forceRefresh() = 0;

Q_SIGNALS:
    // A peer came, went or announces something new.
    void changed();
};
