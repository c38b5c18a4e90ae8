#pragma once

#include "services/filetransferservice.h"
#include "servicesingleton.h"

#include <QtQml/qqmlregistration.h>

struct FileTransferServiceForeign : ServiceSingleton<FileTransferService>
{
    Q_GADGET
    QML_FOREIGN(FileTransferService)
    QML_SINGLETON
    QML_NAMED_ELEMENT(FileTransferService)
};
