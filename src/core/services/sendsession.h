// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/canceltoken.h"
#include "core/models/deviceinfo.h"
#include "core/models/filesource.h"
#include "core/models/sendoutcome.h"
#include "core/models/transfererror.h"
#include "core/services/transferlimits.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QTcpSocket;
class SendProtocol;
class TransferItem;
class TransferTls;

// One send of a batch of files to one peer: it connects, runs the sender's half of the
// protocol, turns the receiver's progress records into the progress of its items, and ends
// every item as completed, failed with the reason the user sees, or cancelled. It emits
// finished(outcome) exactly once, after the items have their final status.
class SendSession : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SendSession)

public:
    // Creates one pending item per file, in batch order; they belong to this session until an
    // owner takes them.
    SendSession(QList<FileSource> files, const DeviceInfo &target, const QString &senderName,
                const TransferLimits &limits, QObject *parent = nullptr);
    ~SendSession() override;

    QList<TransferItem *> items() const { return m_items; }
    DeviceInfo target() const { return m_target; }
    // The waits of this send: how long the receiver's person has to answer is decision.
    const TransferLimits &limits() const { return m_limits; }
    bool isCancelled() const { return m_token.isCancelled(); }

    // A target that announced a certificate is reached over TLS with tls and must present
    // exactly that certificate; without tls such a send fails, never falling back to the
    // clear. Call before start.
    void setTls(const TransferTls *tls) { m_tls = tls; }

    // Connects and sends; a session cancelled before it starts ends without connecting.
    void start();
    // Stops the send at once: the connection is dropped and the unfinished items end cancelled.
    void cancel();

Q_SIGNALS:
    void itemsChanged();
    // Connected: the header is on its way and the receiver's person is being asked.
    void awaitingDecision();
    // The receiver accepted: the files go out.
    void accepted();
    void finished(SendOutcome outcome);

private:
    enum class Phase {
        Created,
        Connecting,
        Transferring,
        Finished,
    };

    void _connect();
    void _onConnected();
    void _onSocketError();
    void _onFileStart(int index);
    void _onProgress(quint32 index, qint64 bytes, bool done);
    void _onProtocolFinished(const std::optional<TransferError> &error);
    void _complete();
    void _fail(const TransferError &error);
    SendOutcome _outcomeOf(const TransferError &error) const;
    void _end(SendOutcome outcome);
    TransferItem *_itemAt(qint64 index) const;
    void _completeItem(TransferItem *item);

    // Handed to the protocol once connected.
    QList<FileSource> m_files;
    const DeviceInfo m_target;
    const QString m_senderName;
    const TransferLimits m_limits;
    QList<TransferItem *> m_items;
    CancelToken m_token;
    Phase m_phase = Phase::Created;
    const TransferTls *m_tls = nullptr;
    bool m_accepted = false;
    QTcpSocket *m_socket = nullptr;
    SendProtocol *m_protocol = nullptr;
};
