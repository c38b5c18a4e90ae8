// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/filesource.h"
#include "core/models/transfererror.h"
#include "core/services/filesourcereader.h"
#include "core/services/transferlimits.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <optional>

// The sender's side of one batch on a connected socket: writes the header, waits for the
// decision, streams every file's declared bytes and waits until the receiver has confirmed
// every file. The receiver's progress records are handled as they arrive, also while files
// are still streaming.
//
// Emits accepted() once the receiver accepts, fileStarted(i) before the data of file i,
// progress(i, count, done) for every progress record (done for a completed file), and exactly
// one finished(error), with no error when every file was confirmed. It never closes the
// socket: the caller does that after finished, and may abort it at any time to cancel.
// Delete it with deleteLater: never directly from a handler of its own signals.
class SendProtocol : public QObject
{
    Q_OBJECT
public:
    // Asked before each file and before each chunk; may be empty when nothing can cancel.
    using CancelCheck = std::function<bool()>;

    SendProtocol(QTcpSocket *socket, const QString &senderName, QList<FileSource> files,
                 CancelCheck isCancelled, const TransferLimits &limits, QObject *parent = nullptr);

    void start();

Q_SIGNALS:
    void accepted();
    void fileStarted(int index);
    void progress(quint32 index, qint64 count, bool done);
    void finished(const std::optional<TransferError> &error);

private:
    enum class Phase {
        Idle,
        SendingHeader,
        AwaitingDecision,
        Streaming,
        Flushing,
        AwaitingCompletion,
        Finished,
    };

    void _onReadyRead();
    void _onBytesWritten();
    void _onConnectionEnded();
    void _onSocketError(QAbstractSocket::SocketError error);
    void _onTimeout();
    void _takeDecision(QByteArray chunk);
    void _processProgressBuffer();
    void _handleRecord(quint32 index, qint64 count, quint8 status);
    void _streamFiles();
    void _sendDirect();
    TransferError _directError(int error);
    bool _fillBlock(QByteArray &block);
    bool _startNextFile();
    void _checkFlushed();
    void _finish(const std::optional<TransferError> &error);

    QTcpSocket *m_socket;
    QString m_senderName;
    QList<FileSource> m_files;
    CancelCheck m_isCancelled;
    TransferLimits m_limits;
    // One wait at a time: the decision, then the completion.
    QTimer m_timer;
    Phase m_phase = Phase::Idle;

    // One block's size, and the bytes that may wait to go out before the next block is read.
    const qint64 m_chunkSize;
    const qint64 m_maxUnsent;
    qsizetype m_fileIndex = -1;
    std::optional<FileSourceReader> m_reader;
    // Whether files move from disk to the connection inside the kernel, and whether the
    // current one does; the notifier brings such a file's next bytes once the socket can
    // take them.
    const bool m_zeroCopy;
    bool m_direct = false;
    std::optional<QSocketNotifier> m_writable;

    QByteArray m_receiveBuffer;
    qsizetype m_receiveOffset = 0;
    bool m_processing = false;
    QSet<quint32> m_confirmed;
    bool m_allConfirmed = false;
};
