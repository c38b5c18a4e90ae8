// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/startup.h"

#include "core/services/discoveryservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/localaddress.h"
#include "core/services/settingskeys.h"
#include "core/services/settingsservice.h"
#include "core/services/shareintentservice.h"
#include "core/utils/funnames.h"
#include "core/utils/logcategories.h"

#include <QDateTime>
#include <QDebug>
#include <QTcpServer>
#include <QTimer>

Startup::Startup(QObject *parent)
    : StartupRoutine(parent)
{
    _createServices(std::make_unique<KeyValueStore>());
}

Startup::Startup(const QString &storePath, QObject *parent)
    : StartupRoutine(parent)
{
    _createServices(std::make_unique<KeyValueStore>(storePath));
}

Startup::~Startup() = default;

void Startup::_createServices(std::unique_ptr<KeyValueStore> store)
{
    m_settings = new SettingsService(std::move(store), this);
    m_settings->load();
    _ensureIdentity();
    _loadDeviceIdentity();
    // Again, so that the generated name is the settings' name from now on.
    m_settings->load();
    m_discovery = new DiscoveryService(this);
    m_transfers = new FileTransferService(m_discovery, m_settings, this);
    m_shareIntent = new ShareIntentService(this);
}

// The identifier is only the seed of the generated name: both are made once per installation
// and kept, so the name stays the same across runs while every run announces a new id.
void Startup::_ensureIdentity()
{
    KeyValueStore &store = m_settings->store();
    QString id = store.text(SettingsKeys::DeviceId);
    if (id.isEmpty()) {
        id = DiscoveryService::generateId();
        if (!store.setText(SettingsKeys::DeviceId, id)) {
            qCWarning(lcStartup).noquote()
                << QStringLiteral("[Startup] could not store the device id");
        }
    }
    if (store.text(SettingsKeys::DeviceFunName).isEmpty()
        && !store.setText(SettingsKeys::DeviceFunName, pickFunName(id))) {
        qCWarning(lcStartup).noquote()
            << QStringLiteral("[Startup] could not store the generated name");
    }
}

// Without a kept identity the program still runs, in the clear, and says so.
void Startup::_loadDeviceIdentity()
{
    QString error;
    m_identity = DeviceIdentity::loadOrCreate(m_settings->store().folder(), &error);
    if (!m_identity) {
        qCWarning(lcStartup).noquote()
            << QStringLiteral("[Startup] No identity could be kept (%1): transfers stay "
                              "unencrypted")
                   .arg(error);
    }
}

void Startup::setNameOverride(const QString &name)
{
    m_nameOverride = name.trimmed();
}

void Startup::setTransferLimits(const TransferServiceLimits &limits)
{
    m_limits = limits;
}

void Startup::setListening(bool listening)
{
    m_listening = listening;
}

void Startup::setEncryption(bool encryption)
{
    m_encryption = encryption;
}

QString Startup::platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

QString Startup::_ownName() const
{
    if (!m_nameOverride.isEmpty()) {
        return m_nameOverride;
    }
    if (!m_settings->customName().isEmpty() || !m_settings->funName().isEmpty()) {
        return m_settings->deviceName();
    }
    return LocalAddress::safeHostname();
}

// Port 0 asks for a free port. It is found before anything starts so that the port announced
// from the first beacon on is the one the listener binds.
std::optional<quint16> Startup::_choosePort() const
{
    if (m_limits.port != 0) {
        return m_limits.port;
    }
    QTcpServer probe;
    if (!probe.listen(QHostAddress::AnyIPv4, 0)) {
        return std::nullopt;
    }
    return probe.serverPort();
}

// The services may answer at once; running from the loop makes sure that whoever called
// doInit() has connected to the outcome first.
void Startup::doInit()
{
    QTimer::singleShot(0, this, &Startup::_doInit);
}

void Startup::_doInit()
{
    if (m_own) {
        // The transfer service starts once per run; a second call reports the same record.
        Q_EMIT initDone(*m_own, !m_settings->onboardingSeen());
        return;
    }
    if (m_failure) {
        Q_EMIT initFailed(*m_failure);
        return;
    }
    const std::optional<quint16> port = m_listening ? _choosePort() : std::optional<quint16>(0);
    if (!port) {
        _fail(QStringLiteral("No free TCP port was found."));
        return;
    }
    TransferServiceLimits limits = m_limits;
    limits.port = *port;
    m_transfers->setLimits(limits);
    if (m_encryption.value_or(true) && m_identity)
        m_transfers->setIdentity(*m_identity, !m_encryption.has_value());

    // This build recreates the folders of relative names it receives, and says so.
    const DeviceInfo own(DiscoveryService::generateId(), _ownName(), LocalAddress::resolveLocalIp(),
                         *port, QDateTime::currentDateTime(), false, platformName(), true,
                         m_transfers->ownFingerprint());
    // One context for the three connections, so that whichever ends the start cuts the others.
    auto *pending = new QObject(this);
    connect(m_discovery, &DiscoveryService::started, pending,
            [this] { m_discoveryStarted = true; });
    connect(m_transfers, &FileTransferService::initialized, pending, [this, own, pending] {
        pending->deleteLater();
        m_own = own;
        Q_EMIT initDone(own, !m_settings->onboardingSeen());
    });
    connect(m_transfers, &FileTransferService::initializeFailed, pending,
            [this, port = *port, pending](const QString &reason) {
                pending->deleteLater();
                m_failure =
                    m_discoveryStarted ? _listenerFailure(port, reason) : _discoveryFailure(reason);
                _fail(*m_failure);
            });
    if (m_listening)
        m_transfers->initialize(own);
    else
        m_transfers->initializeForSending(own);
}

QString Startup::_listenerFailure(quint16 port, const QString &reason)
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::AnyIPv4, port)
        && probe.serverError() == QAbstractSocket::AddressInUseError) {
        return QStringLiteral(
                   "TCP port %1 is already in use: another copy of Pebblecast is probably running.")
            .arg(port);
    }
    return QStringLiteral("Could not listen for transfers on TCP port %1: %2")
        .arg(port)
        .arg(reason);
}

QString Startup::_discoveryFailure(const QString &reason)
{
    return QStringLiteral("Could not open the discovery port, UDP %1: %2")
        .arg(DiscoveryLimits().port)
        .arg(reason);
}

void Startup::_fail(const QString &reason)
{
    qCWarning(lcStartup).noquote() << QStringLiteral("[Startup] ") + reason;
    Q_EMIT initFailed(reason);
}
