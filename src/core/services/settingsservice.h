// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/keyvaluestore.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The user's settings: theme, save folder, device name, whether the device is offered to
// others whenever the window is open, whether transfers are encrypted, and whether the
// onboarding pages were seen. It is the one owner of these values in memory and keeps each
// under its own key in the key-value store.
// changed() tells the observers; setters that report a failed write return false.
class SettingsService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ThemeMode themeMode READ themeMode NOTIFY changed)
    Q_PROPERTY(QString savePath READ savePath NOTIFY changed)
    Q_PROPERTY(bool hasSavePath READ hasSavePath NOTIFY changed)
    Q_PROPERTY(QString defaultSaveDirectory READ defaultSaveDirectory CONSTANT)
    Q_PROPERTY(QString customName READ customName NOTIFY changed)
    Q_PROPERTY(QString funName READ funName NOTIFY changed)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY changed)
    Q_PROPERTY(bool onboardingSeen READ onboardingSeen NOTIFY changed)
    Q_PROPERTY(bool visibleWhileOpen READ visibleWhileOpen NOTIFY changed)
    Q_PROPERTY(bool encryptTransfers READ encryptTransfers NOTIFY changed)

public:
    enum class ThemeMode { Light, Dark };
    Q_ENUM(ThemeMode)

    explicit SettingsService(std::unique_ptr<KeyValueStore> store, QObject *parent = nullptr);
    ~SettingsService() override;
    Q_DISABLE_COPY_MOVE(SettingsService)

    // The store the settings live in; start-up and the transfer history keep their own keys
    // there.
    KeyValueStore &store();

    ThemeMode themeMode() const { return m_themeMode; }
    // The folder the user chose, empty when hasSavePath is false.
    QString savePath() const { return m_savePath.value_or(QString()); }
    bool hasSavePath() const { return m_savePath.has_value(); }
    QString customName() const { return m_customName; }
    QString funName() const { return m_funName; }
    // The custom name when there is one, else the generated one.
    QString deviceName() const;
    bool onboardingSeen() const { return m_onboardingSeen; }
    // Whether others may send to this device from any screen, and not only while the home
    // screen shows its Receive tab. Off unless the user turned it on.
    bool visibleWhileOpen() const { return m_visibleWhileOpen; }
    // Whether batches go encrypted to and from devices that can: this device then announces
    // its certificate. Off, it announces none, takes only plain batches and sends in the clear.
    // On unless the user turned it off.
    bool encryptTransfers() const { return m_encryptTransfers; }

    // Reads every setting from the store, then notifies.
    Q_INVOKABLE void load();

    // The setters return false when the store could not write. The new value is kept in
    // memory either way. Device name, theme, visibility, encryption and onboarding notify only
    // after a successful write; the save path setters notify before they write, so that the screen
    // shows the new folder at once.
    Q_INVOKABLE bool setDeviceName(const QString &name);
    Q_INVOKABLE bool setSavePath(const QString &path);
    Q_INVOKABLE bool resetSavePath();
    Q_INVOKABLE bool setThemeMode(SettingsService::ThemeMode mode);
    Q_INVOKABLE bool markOnboardingSeen();
    Q_INVOKABLE bool setVisibleWhileOpen(bool visible);
    Q_INVOKABLE bool setEncryptTransfers(bool encrypt);

    // Makes the folder received files go to where it is missing and returns it: the chosen
    // folder when it can be used, else the default one. Empty when not even the default
    // folder can be made.
    Q_INVOKABLE QString effectiveSaveDirectory();
    // Documents/WrenRelay/received with the platform's separators; empty when the platform
    // names no Documents folder.
    static QString defaultSaveDirectory();

Q_SIGNALS:
    void changed();

private:
    bool notifyAfter(bool written);

    std::unique_ptr<KeyValueStore> m_store;
    ThemeMode m_themeMode = ThemeMode::Dark;
    std::optional<QString> m_savePath;
    QString m_customName;
    QString m_funName;
    bool m_onboardingSeen = false;
    bool m_visibleWhileOpen = false;
    bool m_encryptTransfers = true;
};
