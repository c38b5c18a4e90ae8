// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"
#include "core/services/deviceidentity.h"
#include "core/services/filetransferservice.h"
#include "core/startuproutine.h"

#include <QString>

#include <optional>

class DiscoveryService;
class KeyValueStore;
class SettingsService;
class ShareIntentService;

// What runs between the entry point and the first interactive step, shared by the window and
// the command line. Construction loads the settings, makes sure the installation has its
// lasting identity ("device_id" and the generated name "device_fun_name") and creates the four
// services without starting any. doInit() then builds this device's record and starts the
// transfer service, which loads the history, starts discovery and binds the transfer listener.
class Startup : public StartupRoutine
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Startup)

public:
    // Over the current user's store.
    explicit Startup(QObject *parent = nullptr);
    // Over an INI file at storePath (tests).
    explicit Startup(const QString &storePath, QObject *parent = nullptr);
    ~Startup() override;

    SettingsService *settings() const { return m_settings; }
    DiscoveryService *discovery() const { return m_discovery; }
    FileTransferService *transfers() const { return m_transfers; }
    ShareIntentService *shareIntent() const { return m_shareIntent; }
    // This installation's key pair and certificate, kept beside the settings; null when none
    // could be kept.
    const DeviceIdentity *identity() const { return m_identity ? &*m_identity : nullptr; }

    // Announce this name instead of the settings' device name; empty restores the default.
    // Call before doInit.
    void setNameOverride(const QString &name);
    // The transfer service's limits, applied by doInit. A port of 0 picks a free port, which
    // is then also the one announced. Call before doInit.
    void setTransferLimits(const TransferServiceLimits &limits);

    // Whether doInit starts discovery and the transfer listener (the default), or only what
    // sending needs: a program that only sends has nothing to announce and nothing to accept.
    // Call before doInit.
    void setListening(bool listening);
    // Whether batches may be encrypted, whatever the settings say: the device then announces
    // its certificate, takes TLS batches besides plain ones and sends over TLS to devices that
    // announce one. Off, it announces none and takes only plain batches. Without this call the
    // settings' encryptTransfers decides, and may change while the program runs. Call before
    // doInit.
    void setEncryption(bool encryption);

    // Asynchronous: ends with exactly one of initDone() and initFailed().
    void doInit() override;

    // The platform word this build announces: "linux", "windows" or "macos".
    static QString platformName();

private:
    void _doInit();
    void _createServices(std::unique_ptr<KeyValueStore> store);
    void _ensureIdentity();
    void _loadDeviceIdentity();
    QString _ownName() const;
    std::optional<quint16> _choosePort() const;
    static QString _listenerFailure(quint16 port, const QString &reason);
    static QString _discoveryFailure(const QString &reason);
    void _fail(const QString &reason);

    SettingsService *m_settings = nullptr;
    DiscoveryService *m_discovery = nullptr;
    FileTransferService *m_transfers = nullptr;
    ShareIntentService *m_shareIntent = nullptr;
    std::optional<DeviceIdentity> m_identity;
    QString m_nameOverride;
    TransferServiceLimits m_limits;
    bool m_listening = true;
    std::optional<bool> m_encryption;
    bool m_discoveryStarted = false;
    std::optional<DeviceInfo> m_own;
    // Why the transfer service could not start; it starts once per run, so a later doInit
    // reports the same.
    std::optional<QString> m_failure;
};
