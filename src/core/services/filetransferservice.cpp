// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/filetransferservice.h"

#include "core/models/incomingrequest.h"
#include "core/models/transferitem.h"
#include "core/services/discoveryservice.h"
#include "core/services/settingsservice.h"
#include "core/services/tcpserverservice.h"
#include "core/services/transferhistory.h"
#include "core/utils/logcategories.h"
#include "core/utils/printable.h"

#include <QDebug>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>
#include <QTcpSocket>

FileTransferService::FileTransferService(DiscoveryService *discovery, SettingsService *settings,
                                         QObject *parent)
    : TransferRecordSource(parent)
    , m_discovery(discovery)
    , m_settings(settings)
    , m_tcpServer(new TcpServerService(this))
    , m_trust(new TrustStore(settings->store(), this))
{ }

FileTransferService::~FileTransferService() = default;

void FileTransferService::setLimits(const TransferServiceLimits &limits)
{
    m_limits = limits;
}

void FileTransferService::setIdentity(const DeviceIdentity &identity, bool followSettings)
{
    m_tls.emplace(identity);
    m_encryptionFollowsSettings = followSettings;
}

void FileTransferService::initialize(const DeviceInfo &self)
{
    if (!_beginInitialize(self))
        return;
    // Both outcomes are connected before start, so one reported from within that call is not
    // missed. Single shot, because a later started signal must not bind the listener a second
    // time.
    connect(m_discovery, &DiscoveryService::started, this, &FileTransferService::_startListener,
            Qt::SingleShotConnection);
    connect(m_discovery, &DiscoveryService::startFailed, this,
            &FileTransferService::initializeFailed, Qt::SingleShotConnection);
    m_discovery->start(self);
}

void FileTransferService::initializeForSending(const DeviceInfo &self)
{
    if (_beginInitialize(self))
        Q_EMIT initialized();
}

// The steps every start shares; false when a start has already begun.
bool FileTransferService::_beginInitialize(const DeviceInfo &self)
{
    if (m_initialized)
        return false;
    // Set before the outcome is known, so a start that fails still uses up the one attempt:
    // another initialize on this object returns without a signal.
    m_initialized = true;
    m_selfDevice = self;
    _loadHistory();
    return true;
}

void FileTransferService::_startListener()
{
    _applyEncryption();
    const bool bound = m_tcpServer->start(
        [this](QTcpSocket *socket, const QString &peerIp) {
            _handleIncomingConnection(socket, peerIp);
        },
        m_limits.port);
    if (!bound) {
        Q_EMIT initializeFailed(m_tcpServer->errorString());
        return;
    }
    connect(m_settings, &SettingsService::changed, this, &FileTransferService::_onSettingsChanged);
    Q_EMIT initialized();
}

// The TLS of this device's transfers while they are encrypted, else null.
const TransferTls *FileTransferService::_encryption() const
{
    if (!m_tls || (m_encryptionFollowsSettings && !m_settings->encryptTransfers()))
        return nullptr;
    return &*m_tls;
}

void FileTransferService::_applyEncryption()
{
    // A stalled handshake, like a stalled header, ends at the header's limit.
    m_tcpServer->setTls(_encryption(), m_limits.receive.header);
}

QList<TransferItem *> FileTransferService::transfers() const
{
    return m_transfers;
}

bool FileTransferService::isSending() const
{
    const QList<SendSession *> sends = findChildren<SendSession *>(Qt::FindDirectChildrenOnly);
    return std::any_of(sends.cbegin(), sends.cend(), [](const SendSession *send) {
        const QList<TransferItem *> records = send->items();
        return !send->isCancelled()
            && std::any_of(records.cbegin(), records.cend(),
                           [](const TransferItem *record) { return !record->isFinal(); });
    });
}

std::optional<DeviceInfo> FileTransferService::selfDevice() const
{
    return m_selfDevice;
}

quint16 FileTransferService::listeningPort() const
{
    return m_tcpServer->port();
}

void FileTransferService::setSaveFolderOverride(const QString &folder)
{
    m_saveFolderOverride = folder;
}

SendSession *FileTransferService::sendFiles(const DeviceInfo &target, QList<FileSource> files)
{
    const QString senderName = m_selfDevice ? m_selfDevice->name() : QStringLiteral("Unknown");
    // Encryption turned off sends in the clear, which a device that encrypts also takes. A
    // device without an identity cannot encrypt, and its send to a certificate fails instead.
    const bool sendsPlain = m_tls && !_encryption();
    const DeviceInfo receiver = sendsPlain ? target.withTlsFingerprint(QString()) : target;
    auto *session = new SendSession(announced(std::move(files), receiver), receiver, senderName,
                                    m_limits.send, this);
    session->setTls(_encryption());
    _insertAtFront(session->items());
    Q_EMIT changed();
    connect(session, &SendSession::itemsChanged, this, &FileTransferService::changed);
    connect(session, &SendSession::finished, this,
            [this, session](SendOutcome outcome) { _onSendFinished(session, outcome); });
    QMetaObject::invokeMethod(session, &SendSession::start, Qt::QueuedConnection);
    return session;
}

// A receiver that does not take folders would save a name with folders in it under its last
// component anyway; it gets the bare names, as it always did.
QList<FileSource> FileTransferService::announced(QList<FileSource> files, const DeviceInfo &target)
{
    // With folders accepted, the name itself carries them, as relativeName gives it; the receiver
    // sees no separate folder value from here.
    if (target.acceptsFolders()) {
        for (FileSource &file : files)
            file.name = file.relativeName();
    }
    return files;
}

void FileTransferService::_onSendFinished(SendSession *session, SendOutcome outcome)
{
    _rememberAfter(session->items(), session->target().name(), session->target().tlsFingerprint());
    Q_EMIT changed();
    _persistHistory();
    m_discovery->announceSelf();
    Q_EMIT sendFinished(session->items(), outcome);
    session->deleteLater();
}

void FileTransferService::_handleIncomingConnection(QTcpSocket *socket, const QString &peerIp)
{
    auto *session = new ReceiveSession(
        socket, peerIp, [this] { return prepareSaveFolder(); }, m_limits.receive, this);
    connect(session, &ReceiveSession::requestReady, this, &FileTransferService::_publishRequest);
    connect(session, &ReceiveSession::itemsCreated, this,
            [this](const QList<TransferItem *> &items) {
                // As if inserted one by one in batch order: the batch's last file ends up first.
                _insertAtFront(QList<TransferItem *>(items.crbegin(), items.crend()));
                Q_EMIT changed();
            });
    connect(session, &ReceiveSession::progressed, this, &FileTransferService::_notifyRateLimited);
    connect(session, &ReceiveSession::itemsChanged, this, &FileTransferService::changed);
    connect(session, &ReceiveSession::finished, this,
            [this, session] { _onReceiveFinished(session); });
    session->start();
}

void FileTransferService::_publishRequest(IncomingRequest *request)
{
    // Delivered after the session has gone on to wait for the decision, so that a listener
    // may answer at once.
    QMetaObject::invokeMethod(
        this,
        [this, request = QPointer<IncomingRequest>(request)] {
            // The request may have been destroyed while this call was queued; the QPointer is null
            // then.
            if (!request)
                return;
            // Nobody could ever answer this request, and its connection would wait forever.
            if (!isSignalConnected(
                    QMetaMethod::fromSignal(&FileTransferService::incomingRequest))) {
                qCInfo(lcTransfer).noquote()
                    << QStringLiteral("[FileTransfer] Declined request from %1: no one to ask")
                           .arg(printable(request->senderName()));
                request->reject();
                return;
            }
            Q_EMIT incomingRequest(request);
        },
        Qt::QueuedConnection);
}

void FileTransferService::_onReceiveFinished(ReceiveSession *session)
{
    _rememberAfter(session->items(), session->senderName(), session->peerFingerprint());
    Q_EMIT changed();
    _persistHistory();
    m_discovery->announceSelf();
    Q_EMIT receiveFinished(session->items());
    session->deleteLater();
}

// A device is remembered once a file has crossed to or from it encrypted, whichever end began.
void FileTransferService::_rememberAfter(const QList<TransferItem *> &items, const QString &name,
                                         const QString &fingerprint)
{
    const bool completed = std::any_of(items.cbegin(), items.cend(), [](const TransferItem *item) {
        return item->status() == TransferStatus::completed;
    });
    if (completed && !fingerprint.isEmpty())
        m_trust->remember(name, fingerprint);
}

void FileTransferService::_insertAtFront(const QList<TransferItem *> &items)
{
    // The service owns every item it lists, so an item outlives its removal from the list for
    // as long as a session may still update it.
    for (TransferItem *item : items)
        item->setParent(this);
    m_transfers = items + m_transfers;
    announceInserted(0, items);
}

QString FileTransferService::prepareSaveFolder()
{
    if (!m_saveFolderOverride.isEmpty())
        return m_saveFolderOverride;
    return m_settings->effectiveSaveDirectory();
}

void FileTransferService::_notifyRateLimited()
{
    // With the default of 100 ms, progress at 0, 40 and 120 ms is announced at 0 and 120. The one
    // at 40 is dropped, not postponed; the changed() at the end of the receive shows the final
    // state. All receives share this one timer.
    if (m_sinceNotify.isValid() && m_sinceNotify.elapsed() < m_limits.notifyIntervalMs)
        return;
    m_sinceNotify.start();
    Q_EMIT changed();
}

void FileTransferService::removeTransfer(const QString &id)
{
    removeTransfers({id});
}

void FileTransferService::removeTransfers(const QStringList &ids)
{
    const QSet<QString> gone(ids.cbegin(), ids.cend());
    QList<TransferItem *> removed;
    m_transfers.removeIf([&](TransferItem *item) {
        if (!gone.contains(item->id()))
            return false;
        removed.append(item);
        return true;
    });
    announceRemoved(removed);
    Q_EMIT changed();
    _persistHistory();
}

void FileTransferService::clearAll()
{
    announceRemoved(std::exchange(m_transfers, {}));
    Q_EMIT changed();
    _persistHistory();
}

void FileTransferService::_loadHistory()
{
    const QList<TransferItem *> loaded = TransferHistory(m_settings->store()).load(this);
    const int first = int(m_transfers.size());
    m_transfers += loaded;
    announceInserted(first, loaded);
    Q_EMIT changed();
}

void FileTransferService::_persistHistory()
{
    TransferHistory(m_settings->store()).persist(m_transfers);
}

// A new name, or encryption turned on or off, is announced at once; the listener takes TLS
// batches from the next connection on, or no longer.
void FileTransferService::_onSettingsChanged()
{
    if (!m_selfDevice)
        return;
    const DeviceInfo self =
        m_selfDevice->copyWith(m_settings->deviceName()).withTlsFingerprint(ownFingerprint());
    if (self.name() == m_selfDevice->name()
        && self.tlsFingerprint() == m_selfDevice->tlsFingerprint())
        return;
    m_selfDevice = self;
    _applyEncryption();
    m_discovery->updateSelf(*m_selfDevice);
}
