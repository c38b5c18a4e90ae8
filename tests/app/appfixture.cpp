/*
 * Builds the services on one temporary settings file and makes numbered sample files for the share
 * holders. Settings changes go to the file or store first and then through load(), which brings
 * the service up to date. The sample files exist only as descriptions.
 */
#include "appfixture.h"

#include "services/keyvaluestore.h"
#include "services/settingskeys.h"

#include <QDir>
#include <QFile>

AppFixture::AppFixture(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<SettingsService>(
          std::make_unique<KeyValueStore>(m_dir.filePath(QStringLiteral("settings.ini")))))
    , m_discovery(new DiscoveryService(this))
    , m_transfers(new FileTransferService(m_discovery, m_settings.get(), this))
    , m_shareIntent(new ShareIntentService(this))
{
    m_settings->load();
}

AppFixture::~AppFixture() = default;

void AppFixture::resetSettings()
{
    // Deleted before load(), which would otherwise read the previous test's values back.
    QFile::remove(m_dir.filePath(QStringLiteral("settings.ini")));
    m_settings->load();
}

void AppFixture::setFunName(const QString &name)
{
    if (m_settings->store().setText(SettingsKeys::DeviceFunName, name))
        m_settings->load();
}

QString AppFixture::screenshotPath(const QString &name) const
{
    const QDir dir(QStringLiteral(PEBBLECAST_SCREENSHOT_DIR));
    // Creates the folder itself, parents included, and succeeds if it exists.
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name + QStringLiteral(".png"));
}

namespace {

QList<FileSource> files(int count)
{
    QList<FileSource> sources;
    for (int i = 0; i < count; ++i) {
        // Numbered from 1: a count of 2 gives file1.bin and file2.bin.
        const QString name = QStringLiteral("file%1.bin").arg(i + 1);
        sources.append({name, 1024, QStringLiteral("/nowhere/") + name, {}});
    }
    return sources;
}

} // namespace

void AppFixture::share(int count)
{
    m_shareIntent->addFileSources(files(count));
}

ShareIntentService *AppFixture::holderWith(int count)
{
    auto *holder = new ShareIntentService(this);
    holder->addFileSources(files(count));
    return holder;
}
