#pragma once

#include "core/models/deviceinfo.h"

#include <QList>
#include <QObject>

// A peer table other than the discovery service's, that the home screen's adapters follow and
// switch as they do the service: the same peers(), changed() and setReceivingMode(). The
// screen tests fill one.
class PeerSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<DeviceInfo> peers() const = 0;
    virtual void setReceivingMode(bool receiving) = 0;

Q_SIGNALS:
    void changed();
};
