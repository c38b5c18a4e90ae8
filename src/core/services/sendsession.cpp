// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/sendsession.h"

#include "core/models/cancellederror.h"
#include "core/models/transferitem.h"
#include "core/services/friendlyerror.h"
#include "core/services/sendprotocol.h"
#include "core/services/transferprotocol.h"
#include "core/services/transfertls.h"
#include "core/utils/logcategories.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QSslSocket>

namespace {

// Absolute, so that the batch can be sent again from another working folder; the last part of
// the path is kept as it was, a link included.
std::optional<QString> sourcePathOf(const FileSource &file)
{
    if (file.streamFactory || !file.path)
        return std::nullopt;
    return QFileInfo(*file.path).absoluteFilePath();
}

} // namespace

SendSession::SendSession(QList<FileSource> files, const DeviceInfo &target,
                         const QString &senderName, const TransferLimits &limits, QObject *parent)
    : QObject(parent)
    , m_files(std::move(files))
    , m_target(target)
    , m_senderName(senderName)
    , m_limits(limits)
{
    m_items.reserve(m_files.size());
    for (const FileSource &file : std::as_const(m_files)) {
        const QString id = TransferItem::newId();
        m_items.append(new TransferItem(
            {
                .id = id,
                .fileName = file.name,
                .fileSize = file.size,
                .direction = TransferDirection::sending,
                .peerName = target.name(),
                .peerIp = target.ip(),
                .status = TransferStatus::pending,
                // The batch is known by its first record's identifier.
                .batchId = m_items.isEmpty() ? id : m_items.first()->batchId(),
                .sourcePath = sourcePathOf(file),
                .sourceFolder = file.folder,
            },
            this));
    }
}

SendSession::~SendSession() = default;

void SendSession::start()
{
    if (m_phase != Phase::Created)
        return;
    if (m_token.isCancelled()) {
        // Cancelled before it started: end without ever connecting, after start returns.
        QMetaObject::invokeMethod(
            this, [this] { _fail(CancelledError()); }, Qt::QueuedConnection);
        return;
    }
    m_phase = Phase::Connecting;
    _connect();
}

// The protocol starts once the connection is open: for TLS once the handshake is done and the
// receiver has presented the announced certificate.
void SendSession::_connect()
{
    const QString fingerprint = m_target.tlsFingerprint();
    if (fingerprint.isEmpty()) {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, &SendSession::_onConnected);
        connect(m_socket, &QTcpSocket::errorOccurred, this, &SendSession::_onSocketError);
        m_socket->connectToHost(m_target.ip(), quint16(m_target.port()));
        return;
    }
    if (!m_tls) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                _fail({TransferError::Kind::Protocol,
                       QStringLiteral("This device has no identity to encrypt the "
                                      "transfer with")});
            },
            Qt::QueuedConnection);
        return;
    }
    QSslSocket *socket = m_tls->clientSocket(fingerprint, this);
    m_socket = socket;
    connect(socket, &QSslSocket::encrypted, this, &SendSession::_onConnected);
    // Queued: a failed handshake is not torn down from inside Qt's own handling of it.
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SendSession::_onSocketError,
            Qt::QueuedConnection);
    socket->connectToHostEncrypted(m_target.ip(), quint16(m_target.port()));
}

void SendSession::cancel()
{
    m_token.cancel();
    if (m_phase != Phase::Connecting && m_phase != Phase::Transferring)
        return;
    // Dropping the connection wakes every wait of the send; ending here as well covers the
    // waits that a dropped connection does not end, such as a connect still under way.
    if (m_socket)
        m_socket->abort();
    QMetaObject::invokeMethod(
        this, [this] { _fail(CancelledError()); }, Qt::QueuedConnection);
}

void SendSession::_onSocketError()
{
    // Once the protocol runs, it reports the connection's errors itself.
    if (m_phase == Phase::Connecting)
        _fail(TransferProtocol::socketError(*m_socket));
}

void SendSession::_onConnected()
{
    // Whatever else may vouch for a certificate, only the announced one will do.
    if (TransferTls::peerFingerprint(*m_socket) != m_target.tlsFingerprint()) {
        _fail({TransferError::Kind::Protocol,
               QStringLiteral("The receiver presented another certificate than the one it "
                              "announced")});
        return;
    }
    m_phase = Phase::Transferring;
    m_protocol = new SendProtocol(
        m_socket, m_senderName, std::move(m_files), [this] { return m_token.isCancelled(); },
        m_limits, this);
    connect(m_protocol, &SendProtocol::accepted, this, [this] {
        m_accepted = true;
        Q_EMIT accepted();
    });
    connect(m_protocol, &SendProtocol::fileStarted, this, &SendSession::_onFileStart);
    connect(m_protocol, &SendProtocol::progress, this, &SendSession::_onProgress);
    connect(m_protocol, &SendProtocol::finished, this, &SendSession::_onProtocolFinished);
    m_protocol->start();
    Q_EMIT awaitingDecision();
}

void SendSession::_onFileStart(int index)
{
    if (TransferItem *item = _itemAt(index); item && item->status() == TransferStatus::pending)
        item->setStatus(TransferStatus::inProgress);
    Q_EMIT itemsChanged();
}

void SendSession::_onProgress(quint32 index, qint64 bytes, bool done)
{
    TransferItem *item = _itemAt(index);
    if (!item)
        return;
    if (item->status() == TransferStatus::pending)
        item->setStatus(TransferStatus::inProgress);
    // The count comes from the peer, so it is held within the file: for 1000 bytes, a reported
    // 1500 becomes 1000 and -5 becomes 0.
    item->setBytesTransferred(std::clamp<qint64>(bytes, 0, item->fileSize()));
    if (done)
        _completeItem(item);
    Q_EMIT itemsChanged();
}

void SendSession::_onProtocolFinished(const std::optional<TransferError> &error)
{
    if (error)
        _fail(*error);
    else
        _complete();
}

void SendSession::_complete()
{
    if (m_phase == Phase::Finished)
        return;
    for (TransferItem *item : std::as_const(m_items)) {
        if (!item->isFinal())
            _completeItem(item);
    }
    _end(SendOutcome::completed);
}

void SendSession::_fail(const TransferError &error)
{
    if (m_phase == Phase::Finished)
        return;
    const SendOutcome outcome = _outcomeOf(error);
    const bool cancelled = outcome == SendOutcome::cancelled;
    // A decline or a wait that ran out is no fault: it is told as the outcome, so the line is
    // for the log only.
    const QString line = QStringLiteral("[FileTransfer] Send error: ") + error.text();
    if (outcome == SendOutcome::failed)
        qCWarning(lcTransfer).noquote() << line;
    else if (!cancelled)
        qCInfo(lcTransfer).noquote() << line;
    for (TransferItem *item : std::as_const(m_items)) {
        if (item->status() == TransferStatus::completed)
            continue;
        if (cancelled) {
            item->setStatus(TransferStatus::cancelled);
        } else {
            item->setStatus(TransferStatus::failed);
            item->setErrorMessage(FriendlyError::friendlyError(error.text()));
        }
    }
    _end(outcome);
}

SendOutcome SendSession::_outcomeOf(const TransferError &error) const
{
    if (error.kind() == TransferError::Kind::Cancelled || m_token.isCancelled())
        return SendOutcome::cancelled;
    if (error.kind() == TransferError::Kind::Declined)
        return SendOutcome::declined;
    // Before the receiver accepts, the only wait that runs out is the one for its answer.
    if (error.kind() == TransferError::Kind::Timeout && !m_accepted)
        return SendOutcome::unanswered;
    return SendOutcome::failed;
}

void SendSession::_end(SendOutcome outcome)
{
    m_phase = Phase::Finished;
    if (m_protocol)
        m_protocol->disconnect(this);
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    Q_EMIT finished(outcome);
}

TransferItem *SendSession::_itemAt(qint64 index) const
{
    // The qint64 parameter holds every quint32 index unchanged: 4294967295 stays positive and
    // fails the size check.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void SendSession::_completeItem(TransferItem *item)
{
    item->setStatus(TransferStatus::completed);
    item->setEndTime(QDateTime::currentDateTime());
    item->setBytesTransferred(item->fileSize());
}
