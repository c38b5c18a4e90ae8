#include "app/components/transfersource.h"

#include "app/components/framethrottle.h"
#include "app/components/transferrecordsource.h"
#include "core/services/filetransferservice.h"

QList<TransferItem *> TransferSource::transfers(const QObject *source)
{
    if (auto *service = qobject_cast<const FileTransferService *>(source))
        return service->transfers();
    if (auto *list = qobject_cast<const TransferRecordSource *>(source))
        return list->transfers();
    return {};
}

QMetaObject::Connection TransferSource::follow(const QObject *source, FrameThrottle *throttle)
{
    if (auto *service = qobject_cast<const FileTransferService *>(source))
        return QObject::connect(service, &FileTransferService::changed, throttle,
                                &FrameThrottle::poke);
    if (auto *list = qobject_cast<const TransferRecordSource *>(source))
        return QObject::connect(list, &TransferRecordSource::changed, throttle,
                                &FrameThrottle::poke);
    return {};
}
