#pragma once

#include "services/settingsservice.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// What the screen tests share: a real settings store in a temporary folder, which the
// screens reach as the SettingsService singleton, and the folder screenshots are written to.
class AppFixture : public QObject
{
    Q_OBJECT

public:
    explicit AppFixture(QObject *parent = nullptr);
    ~AppFixture() override;

    SettingsService *settings() const { return m_settings.get(); }

    // A fresh installation's settings: dark theme, onboarding not seen.
    Q_INVOKABLE void resetSettings();
    // Where the screenshot called name is written: <build>/screenshots/<name>.png.
    Q_INVOKABLE QString screenshotPath(const QString &name) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsService> m_settings;
};
