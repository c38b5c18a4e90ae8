#pragma once

#include "core/models/deviceinfo.h"

#include <QList>
#include <QMetaObject>

class FrameThrottle;
class QObject;

// What the models that read peers follow: the discovery service, or a PeerSource that a screen
// test fills. Anything else has no peers and never changes.
namespace PeerList {

QList<DeviceInfo> peers(const QObject *source);
// Pokes throttle whenever the source's peers change.
QMetaObject::Connection follow(const QObject *source, FrameThrottle *throttle);

} // namespace PeerList
