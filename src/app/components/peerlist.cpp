#include "app/components/peerlist.h"

#include "app/components/framethrottle.h"
#include "app/components/peersource.h"
#include "core/services/discoveryservice.h"

QList<DeviceInfo> PeerList::peers(const QObject *source)
{
    if (auto *service = qobject_cast<const DiscoveryService *>(source))
        return service->peers();
    if (auto *list = qobject_cast<const PeerSource *>(source))
        return list->peers();
    return {};
}

QMetaObject::Connection PeerList::follow(const QObject *source, FrameThrottle *throttle)
{
    if (auto *service = qobject_cast<const DiscoveryService *>(source))
        return QObject::connect(service, &DiscoveryService::changed, throttle,
                                &FrameThrottle::poke);
    if (auto *list = qobject_cast<const PeerSource *>(source))
        return QObject::connect(list, &PeerSource::changed, throttle, &FrameThrottle::poke);
    return {};
}
