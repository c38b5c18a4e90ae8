// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"
#include "core/models/filesource.h"
#include "core/services/receivelimits.h"
#include "core/services/receivesession.h"
#include "core/services/sendsession.h"
#include "core/services/transferlimits.h"
#include "core/services/transferprotocol.h"
#include "core/services/transferrecordsource.h"
#include "core/services/transfertls.h"
#include "core/services/truststore.h"

#include <QElapsedTimer>
#include <QList>
#include <optional>

class DiscoveryService;
class IncomingRequest;
class QTcpSocket;
class SettingsService;
class TcpServerService;
class TransferItem;

// The time-outs, intervals and port of the transfer service. Tests shorten the waits and pick
// a free port (0); the CLI may choose another port.
struct TransferServiceLimits
{
    quint16 port = TransferProtocol::port;
    TransferLimits send;
    ReceiveLimits receive;
    // Notifications from a running receive's data are at most this frequent.
    int notifyIntervalMs = 100;
};

// The one object through which the program sends, receives and looks at transfers. It owns the
// list of every transfer of this run and of the history (newest first), the transfer listener,
// the running send and receives, and the stored history; changed() tells the screens to redraw.
// A request published while nothing listens to incomingRequest() is declined at once.
class FileTransferService : public TransferRecordSource
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileTransferService)
    Q_PROPERTY(QList<TransferItem *> transfers READ transfers NOTIFY changed)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)

public:
    FileTransferService(DiscoveryService *discovery, SettingsService *settings,
                        QObject *parent = nullptr);
    ~FileTransferService() override;

    // Takes effect for what starts afterwards; call it before initialize.
    void setLimits(const TransferServiceLimits &limits);
    const TransferServiceLimits &limits() const { return m_limits; }
    // Encrypts with identity: the listener takes TLS batches besides plain ones, and a send to a
    // device that announced a certificate goes over TLS to exactly that certificate. Without
    // it every batch goes in the clear. With followSettings, only while the settings'
    // encryptTransfers is on: while it is off this device announces no certificate, takes only
    // plain batches and sends every batch in the clear, to devices that announced one as well.
    // Call before initialize.
    void setIdentity(const DeviceIdentity &identity, bool followSettings = true);

    // Loads the history, starts discovery with self and binds the transfer listener; ends with
    // initialized() or initializeFailed(). Only the first call does anything.
    void initialize(const DeviceInfo &self);
    // For a program that only sends: loads the history and takes self as the sender, but
    // starts neither discovery nor the listener; ends with initialized(). Only the first call
    // of this or initialize does anything.
    void initializeForSending(const DeviceInfo &self);

    // A copy of the list, newest first: later changes of the list do not show in it, while the
    // items in it are the shared, live records.
    QList<TransferItem *> transfers() const override;
    bool isSending() const override;
    std::optional<DeviceInfo> selfDevice() const;
    // The devices remembered by their certificates; a completed transfer with a device that
    // presented one remembers it.
    TrustStore *trustStore() const override { return m_trust; }
    // The certificate this device presents, empty when it does not encrypt.
    QString ownFingerprint() const override
    {
        return _encryption() ? m_tls->fingerprint() : QString();
    }
    // The bound transfer port, 0 before the listener is bound.
    quint16 listeningPort() const;

    // Sends files to target as one batch, each file under its name with its folders when the
    // target takes folders, else under its bare name. Returns the batch's job: its records, in
    // batch order, are listed already, and it connects once control is back in the event loop,
    // so that the caller connects to its signals (or cancels it) first. The service owns the
    // job and deletes it later once it has finished; sendFinished() reports every send's end.
    SendSession *sendFiles(const DeviceInfo &target, QList<FileSource> files) override;
    void removeTransfer(const QString &id) override;
    // Drops every item whose id is listed, with one notification and one write: a batch at once.
    void removeTransfers(const QStringList &ids) override;
    void clearAll() override;

    // Received files go into folder (made with its parents when needed) instead of the
    // settings' save folder.
    void setSaveFolderOverride(const QString &folder);
    // Where the next accepted batch is saved: the override, else the settings' save folder,
    // which is made where it is missing.
    QString prepareSaveFolder() override;

Q_SIGNALS:
    void initialized();
    void initializeFailed(const QString &reason);
    void sendFinished(const QList<TransferItem *> &items, SendOutcome outcome);
    void receiveFinished(const QList<TransferItem *> &items);

private:
    bool _beginInitialize(const DeviceInfo &self);
    void _startListener();
    const TransferTls *_encryption() const;
    void _applyEncryption();
    void _handleIncomingConnection(QTcpSocket *socket, const QString &peerIp);
    void _publishRequest(IncomingRequest *request);
    void _onReceiveFinished(ReceiveSession *session);
    static QList<FileSource> announced(QList<FileSource> files, const DeviceInfo &target);
    void _onSendFinished(SendSession *session, SendOutcome outcome);
    void _insertAtFront(const QList<TransferItem *> &items);
    void _rememberAfter(const QList<TransferItem *> &items, const QString &name,
                        const QString &fingerprint);
    void _notifyRateLimited();
    void _loadHistory();
    void _persistHistory();
    void _onSettingsChanged();

    DiscoveryService *m_discovery;
    SettingsService *m_settings;
    TcpServerService *m_tcpServer;
    TrustStore *m_trust;
    TransferServiceLimits m_limits;
    std::optional<TransferTls> m_tls;
    bool m_encryptionFollowsSettings = true;
    std::optional<DeviceInfo> m_selfDevice;
    bool m_initialized = false;
    QList<TransferItem *> m_transfers;
    QElapsedTimer m_sinceNotify;
    QString m_saveFolderOverride;
};
