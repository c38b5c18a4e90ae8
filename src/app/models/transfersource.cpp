#include "app/models/transfersource.h"

#include "app/models/framethrottle.h"
#include "app/models/transferrecordsource.h"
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
