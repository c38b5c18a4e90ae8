#pragma once

#include "services/discoveryservice.h"
#include "services/filetransferservice.h"
#include "services/settingsservice.h"
#include "services/shareintentservice.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// What the screen tests share: a real settings store in a temporary folder and the other
// services (none of them started), which the screens reach as their singletons, and the folder
// screenshots are written to.
class AppFixture : public QObject
{
    Q_OBJECT

public:
    explicit AppFixture(QObject *parent = nullptr);
    ~AppFixture() override;

    SettingsService *settings() const { return m_settings.get(); }
    DiscoveryService *discovery() const { return m_discovery; }
    FileTransferService *transfers() const { return m_transfers; }
    ShareIntentService *shareIntent() const { return m_shareIntent; }

    // A fresh installation's settings: dark theme, onboarding not seen.
    Q_INVOKABLE void resetSettings();
    // The generated name an installation keeps, as start-up stores it; the store reloads.
    Q_INVOKABLE void setFunName(const QString &name);
    // Where the screenshot called name is written: <build>/screenshots/<name>.png.
    Q_INVOKABLE QString screenshotPath(const QString &name) const;
    // Hands count files over to the share-intent holder, as the command line does.
    Q_INVOKABLE void share(int count);
    // Another holder with count files in it, for a screen's second list of files.
    Q_INVOKABLE ShareIntentService *holderWith(int count);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsService> m_settings;
    DiscoveryService *m_discovery;
    FileTransferService *m_transfers;
    ShareIntentService *m_shareIntent;
};
