#include "appfixture.h"

#include "services/keyvaluestore.h"

#include <QDir>
#include <QFile>

AppFixture::AppFixture(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<SettingsService>(
          std::make_unique<KeyValueStore>(m_dir.filePath(QStringLiteral("settings.ini")))))
{
    m_settings->load();
}

AppFixture::~AppFixture() = default;

void AppFixture::resetSettings()
{
    QFile::remove(m_dir.filePath(QStringLiteral("settings.ini")));
    m_settings->load();
}

QString AppFixture::screenshotPath(const QString &name) const
{
    const QDir dir(QStringLiteral(PEBBLECAST_SCREENSHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name + QStringLiteral(".png"));
}
