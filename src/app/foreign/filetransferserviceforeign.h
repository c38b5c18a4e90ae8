// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/foreign/servicesingleton.h"
#include "core/services/filetransferservice.h"

#include <QtQml/qqmlregistration.h>

struct FileTransferServiceForeign : ServiceSingleton<FileTransferService>
{
    Q_GADGET
    QML_FOREIGN(FileTransferService)
    QML_SINGLETON
    QML_NAMED_ELEMENT(FileTransferService)
};
