#pragma once

#include <QList>
#include <QMetaObject>

class FrameThrottle;
class QObject;
class TransferItem;

// What the list models follow: the transfer service, or a TransferRecordSource that a screen test
// fills. Anything else holds no transfers and never changes.
namespace TransferSource {

// The source's transfer list, newest first.
QList<TransferItem *> transfers(const QObject *source);
// Pokes throttle whenever the source's list changes.
QMetaObject::Connection follow(const QObject *source, FrameThrottle *throttle);

} // namespace TransferSource
