// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A settings file as the program finds it on disk: the input becomes the store's INI file, and
// everything start-up reads from it is decoded, the settings and the transfer history.

#include "core/models/transferitem.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/services/settingsservice.h"
#include "core/services/transferhistory.h"
#include "fuzzsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::quietQt();
    // One file, rewritten for every input. The settings code keeps a parsed file by its name
    // and takes it as unchanged while its size and modification time are, so every input gets
    // a modification time of its own. A new name per input would let that cache of parsed
    // files grow, and libFuzzer looks for a leak after every input that leaves memory behind.
    // In memory where the system has such a folder: writing a file on a disk and cutting it
    // short again costs the disk's journal a flush per input.
    static const QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                          ? QStringLiteral("/dev/shm/pebblecast-fuzz-XXXXXX")
                                          : QDir::tempPath()
                                              + QStringLiteral("/pebblecast-fuzz-XXXXXX"));
    static const QString path = folder.filePath(QStringLiteral("settings.ini"));
    static qint64 inputs = 0;
    {
        QFile file(path);
        FuzzSupport::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
        FuzzSupport::check(file.setFileTime(QDateTime::fromSecsSinceEpoch(++inputs, Qt::UTC),
                                            QFileDevice::FileModificationTime));
    }

    SettingsService settings(std::make_unique<KeyValueStore>(path));
    settings.load();
    Q_UNUSED(settings.deviceName());
    Q_UNUSED(settings.store().text(SettingsKeys::DeviceId));
    qDeleteAll(TransferHistory(settings.store()).load(nullptr));
    return 0;
}
