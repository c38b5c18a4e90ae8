// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/canceltoken.h"
#include "core/models/fileentrylist.h"
#include "core/models/incomingrequest.h"
#include "core/services/conflictresolver.h"
#include "core/services/receivelimits.h"
#include "core/services/receivewriter.h"
#include "core/services/splicepipe.h"
#include "core/services/transferprotocol.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QTcpSocket;
class TransferHeaderReader;
class TransferItem;

// One incoming batch on one connection, from its first byte to its last: reads the transfer
// header, publishes the request and waits for the user's decision, answers with the decision
// byte, creates the items, hands the data section to the batch's files (ReceiveWriter) while
// reporting progress to the sender, and cleans up after success, decline, cancellation or
// failure. Emits finished() exactly once.
//
// The items are children of the session's parent (the transfer service), so they outlive the
// session; the request is the session's child.
class ReceiveSession : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceiveSession)

public:
    // Takes ownership of the socket. prepareSaveFolder is asked once, after an accept.
    ReceiveSession(QTcpSocket *socket, QString peerIp, std::function<QString()> prepareSaveFolder,
                   ReceiveLimits limits, QObject *parent = nullptr);
    ~ReceiveSession() override;

    // Begins reading the header.
    void start();
    // Stops the receive at once: the connection is cut without a flush, unfinished items end
    // cancelled and their files are removed. The request's cancel() comes here.
    void cancel();
    // In header order.
    QList<TransferItem *> items() const { return m_items; }
    // Once the header is read: the name the sender gave, and the fingerprint of the
    // certificate it presented (empty for a batch in the clear).
    QString senderName() const { return m_senderName; }
    QString peerFingerprint() const { return m_request ? m_request->peerFingerprint() : QString(); }

Q_SIGNALS:
    // The header has been read; the session waits for the request's decision.
    void requestReady(IncomingRequest *request);
    // The items of an accepted batch, in header order.
    void itemsCreated(const QList<TransferItem *> &items);
    // Data was written; listeners may redraw at their own pace.
    void progressed();
    // An item changed its status.
    void itemsChanged();
    void finished();

private:
    // What ended a receive that failed: the connection (the sender left or fell silent, or the
    // link broke), or this side (a folder or file here could not be made, written or named),
    // whose reason the unfinished items then give the person here.
    enum class Cause {
        Connection,
        Receiver,
    };

    enum class Phase {
        Created,
        ReadingHeader,
        WaitingForDecision,
        Creating,
        Receiving,
        Closing,
        Finished,
    };

    void _onHeaderRead(const QString &senderName, const FileEntryList &files,
                       const QByteArray &leftover);
    void _onDecided();
    void _onSenderGaveUp();
    void _decline();
    void _accept();
    void _createSlice();
    bool _createAhead();
    void _failCreation(const QString &error);
    void _reportItems();
    void _startReceiving();
    TransferItem *_createItem(const FileEntry &file, const ConflictResolver::Resolved &reserved);
    void _onDataArrived();
    void _onReadyRead();
    void _writeAvailable();
    bool _canSplice(qint64 remaining) const;
    void _awaitData();
    qint64 _spliceSlice(qint64 remaining);
    qint64 _take(char *data, qint64 maxBytes);
    bool _write(const char *data, qint64 length);
    bool _wrote(qint64 length);
    void _reportProgress();
    bool _completeCurrentFile();
    bool _completeEmptyFiles();
    void _onConnectionEnded();
    void _onSocketError(QAbstractSocket::SocketError error);
    void _endUnfinished();
    void _fail(const QString &error, Cause cause);
    void _settleUnfinishedItem(TransferItem *item, const QString &reason);
    void _removeOwnFiles(bool logged);
    void _removeOwnFolders();
    void _sendRecord(int index, qint64 count, TransferProtocol::RecordStatus status);
    void _send(const QByteArray &bytes);
    void _finalSteps();
    void _closeConnection();
    void _emitFinished();
    bool _receiving() const { return m_phase == Phase::Receiving; }
    bool _accepted() const { return m_phase == Phase::Creating || _receiving(); }
    bool _allFilesDone() const { return m_writer->allDone(); }
    qsizetype _current() const { return m_writer->current(); }
    qint64 _now() const;

    QTcpSocket *m_socket;
    const QString m_peerIp;
    const std::function<QString()> m_prepareSaveFolder;
    const ReceiveLimits m_limits;
    Phase m_phase = Phase::Created;
    CancelToken m_token;
    TransferHeaderReader *m_reader = nullptr;
    IncomingRequest *m_request = nullptr;
    QString m_senderName;
    FileEntryList m_files;
    QList<TransferItem *> m_items;
    // Present once the batch is accepted: the batch's files.
    std::optional<ReceiveWriter> m_writer;
    // The bytes that came with the end of the header, handled before the socket's own.
    QByteArray m_leftover;
    QByteArray m_buffer;
    // Present while the data phase moves large files from the socket inside the kernel.
    std::optional<SplicePipe> m_pipe;
    qint64 m_lastReportBytes = 0;
    std::optional<qint64> m_lastReportTime;
    QTimer m_lingerTimer;
    QTimer m_stallTimer;
    // Whether taking what an encrypted connection delivered waits for the event loop.
    bool m_readQueued = false;
};
