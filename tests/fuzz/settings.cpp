// A settings file as the program finds it on disk: the input becomes the store's INI file, and
// everything start-up reads from it is decoded, the settings and the transfer history.

#include "core/models/transferitem.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/services/settingsservice.h"
#include "core/services/transferhistory.h"
#include "fuzzsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::quietQt();
    static const QTemporaryDir folder;
    // A new name for every input: the settings code shares parsed files by name and tells a
    // changed file by its size and time, which two inputs in the same millisecond can share.
    static quint64 counter = 0;
    const QString path = folder.filePath(QStringLiteral("settings-%1.ini").arg(++counter));
    {
        QFile file(path);
        FuzzSupport::check(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    SettingsService settings(std::make_unique<KeyValueStore>(path));
    settings.load();
    Q_UNUSED(settings.deviceName());
    Q_UNUSED(settings.store().text(SettingsKeys::DeviceId));
    qDeleteAll(TransferHistory(settings.store()).load(nullptr));
    QFile::remove(path);
    return 0;
}
