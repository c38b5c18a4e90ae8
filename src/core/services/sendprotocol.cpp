// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/sendprotocol.h"

#include "core/models/cancellederror.h"
#include "core/services/transferprotocol.h"
#include "core/services/zerocopy.h"

#include <QScopedValueRollback>
#include <QSslSocket>
#include <QtEndian>

#include <cerrno>

using TransferProtocol::RecordStatus;

namespace {

// Files of at least this size move inside the kernel when that is on; smaller ones go out
// together in the blocks, where one write carries many of them.
constexpr qint64 directMinimumBytes = TransferProtocol::sendChunkSize;

bool isEncrypted(const QTcpSocket &socket)
{
    return qobject_cast<const QSslSocket *>(&socket) != nullptr;
}

// The bytes handed to the connection that have not reached the system yet. On an encrypted one
// bytesToWrite() counts only those still to be encrypted; the encrypted ones wait in a buffer of
// their own, which took in a whole large file when only the first count bounded the sender.
qint64 unsentBytes(const QTcpSocket &socket)
{
    const auto *tls = qobject_cast<const QSslSocket *>(&socket);
    return socket.bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

} // namespace

SendProtocol::SendProtocol(QTcpSocket *socket, const QString &senderName, QList<FileSource> files,
                           CancelCheck isCancelled, const TransferLimits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_senderName(senderName)
    , m_files(std::move(files))
    , m_isCancelled(std::move(isCancelled))
    , m_limits(limits)
    , m_chunkSize(isEncrypted(*socket) ? TransferProtocol::encryptedChunkSize
                                       : TransferProtocol::sendChunkSize)
    , m_maxUnsent(isEncrypted(*socket) ? TransferProtocol::encryptedChunkSize
                                       : TransferProtocol::maxUnsentBytes)
    , m_zeroCopy(ZeroCopy::isEnabledFor(*socket))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SendProtocol::_onTimeout);
}

void SendProtocol::start()
{
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &SendProtocol::_onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &SendProtocol::_onBytesWritten);
    // An encrypted connection tells apart the bytes it encrypted and those it sent on.
    if (auto *tls = qobject_cast<QSslSocket *>(m_socket))
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &SendProtocol::_onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &SendProtocol::_onConnectionEnded);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SendProtocol::_onSocketError);

    QList<FileEntry> entries;
    entries.reserve(m_files.size());
    for (const FileSource &file : std::as_const(m_files))
        entries.append({file.name, file.size});
    m_phase = Phase::SendingHeader;
    if (m_socket->write(TransferProtocol::buildHeader(m_senderName, entries)) < 0)
        _finish(TransferProtocol::socketError(*m_socket));
}

// The receiver answers only after the whole header, so its bytes are read once the header
// has been flushed.
void SendProtocol::_onReadyRead()
{
    switch (m_phase) {
    case Phase::Idle:
    case Phase::SendingHeader:
    case Phase::Finished:
        return;
    case Phase::AwaitingDecision:
        _takeDecision(m_socket->readAll());
        return;
    case Phase::Streaming:
    case Phase::Flushing:
    case Phase::AwaitingCompletion:
        m_receiveBuffer.append(m_socket->readAll());
        _processProgressBuffer();
        return;
    }
}

void SendProtocol::_onBytesWritten()
{
    switch (m_phase) {
    case Phase::SendingHeader:
        if (m_socket->bytesToWrite() > 0)
            return;
        m_phase = Phase::AwaitingDecision;
        m_timer.start(m_limits.decision);
        _onReadyRead();
        return;
    case Phase::Streaming:
        m_timer.start(m_limits.decision);
        _streamFiles();
        return;
    case Phase::Flushing:
        m_timer.start(m_limits.decision);
        _checkFlushed();
        return;
    default:
        return;
    }
}

// The first byte decides: 1 accepts, anything else declines. Progress records may follow in
// the same chunk.
void SendProtocol::_takeDecision(QByteArray chunk)
{
    if (chunk.isEmpty())
        return;
    if (chunk.front() != TransferProtocol::acceptByte) {
        _finish(TransferError::declined());
        return;
    }
    // While the data goes out, the same wait bounds the time without progress on the socket:
    // a receiver that accepts and then stops reading would hold the send forever.
    m_timer.start(m_limits.decision);
    m_phase = Phase::Streaming;
    Q_EMIT accepted();
    m_receiveBuffer = chunk.sliced(1);
    _processProgressBuffer();
    _streamFiles();
}

// Consumes whole 14-byte records from the front of the receive buffer; a byte that cannot
// start a record is dropped, which resynchronises after stray bytes. Handlers of progress may
// make more bytes arrive (or end the transfer); the running loop takes them up.
void SendProtocol::_processProgressBuffer()
{
    if (m_processing)
        return;
    QScopedValueRollback processing(m_processing, true);
    while (m_phase != Phase::Finished
           && m_receiveBuffer.size() - m_receiveOffset >= TransferProtocol::recordSize) {
        const char *record = m_receiveBuffer.constData() + m_receiveOffset;
        if (record[0] != TransferProtocol::recordMarker) {
            ++m_receiveOffset;
            continue;
        }
        const quint32 index = qFromBigEndian<quint32>(record + 1);
        const qint64 count = qFromBigEndian<qint64>(record + 5);
        const quint8 status = quint8(record[13]);
        m_receiveOffset += TransferProtocol::recordSize;
        _handleRecord(index, qMax<qint64>(count, 0), status);
    }
    m_receiveBuffer.remove(0, m_receiveOffset);
    m_receiveOffset = 0;
}

// Completion counts the distinct confirmed files of the batch; a record for an index outside
// the batch is a protocol error, so that no file counts as sent without its own confirmation.
// A failure reported while files are still unconfirmed ends the batch at once, since it can no
// longer succeed.
void SendProtocol::_handleRecord(quint32 index, qint64 count, quint8 status)
{
    if (index >= quint32(m_files.size())) {
        _finish(TransferError::recordOutsideBatch(index));
        return;
    }
    const bool done = status == quint8(RecordStatus::Completed);
    Q_EMIT progress(index, count, done);
    if (m_phase == Phase::Finished || m_allConfirmed)
        return;
    if (status == quint8(RecordStatus::Failed)) {
        _finish(TransferError::receiverFailed());
        return;
    }
    if (!done)
        return;
    m_confirmed.insert(index);
    m_allConfirmed = m_confirmed.size() >= m_files.size();
    if (m_allConfirmed && m_phase == Phase::AwaitingCompletion)
        _finish(std::nullopt);
}

// Hands the connection the next blocks while few bytes wait to go out; bytesWritten brings
// us back here, so only a bounded part of the batch is ever in memory.
void SendProtocol::_streamFiles()
{
    while (m_phase == Phase::Streaming && unsentBytes(*m_socket) < m_maxUnsent) {
        if (m_reader && m_direct) {
            _sendDirect();
            return;
        }
        QByteArray block;
        const bool more = _fillBlock(block);
        if (m_phase != Phase::Streaming)
            return;
        if (!block.isEmpty() && m_socket->write(block) < 0) {
            _finish(TransferProtocol::socketError(*m_socket));
            return;
        }
        if (!more) {
            m_phase = Phase::Flushing;
            _checkFlushed();
            return;
        }
    }
}

// Fills block with up to one chunk of data, taken from the current file and the ones after
// it: a run of small files goes out in a few large writes rather than one write each. False
// once the last file's data is in, or when the transfer ended.
bool SendProtocol::_fillBlock(QByteArray &block)
{
    while (block.size() < m_chunkSize) {
        if (!m_reader && !_startNextFile())
            return false;
        // A file that moves inside the kernel follows the block so far.
        if (m_direct)
            return true;
        if (m_isCancelled && m_isCancelled()) {
            _finish(CancelledError());
            return false;
        }
        if (!m_reader->readInto(block, m_chunkSize - block.size())) {
            _finish(TransferError(TransferError::Kind::File, m_reader->errorText()));
            return false;
        }
        if (m_reader->atEnd())
            m_reader.reset();
    }
    return true;
}

// Moves on to the next file; false when there is none or the transfer ended.
bool SendProtocol::_startNextFile()
{
    if (m_fileIndex + 1 == m_files.size())
        return false;
    ++m_fileIndex;
    if (m_isCancelled && m_isCancelled()) {
        _finish(CancelledError());
        return false;
    }
    Q_EMIT fileStarted(int(m_fileIndex));
    if (m_phase != Phase::Streaming)
        return false;
    const FileSource &file = m_files.at(m_fileIndex);
    m_reader.emplace(file);
    m_direct = m_zeroCopy && file.path && !file.streamFactory && file.size >= directMinimumBytes;
    return true;
}

// Hands the next bytes of the current file to the connection inside the kernel, at most as many
// as the connection may hold unsent, and never past the file's declared size. Only once Qt's
// own buffer is empty, so that the bytes keep their order: bytesWritten brings us back until
// then, and afterwards the socket's becoming writable does, through the event loop each time.
void SendProtocol::_sendDirect()
{
    if (m_socket->bytesToWrite() > 0)
        return;
    if (m_isCancelled && m_isCancelled()) {
        _finish(CancelledError());
        return;
    }
    const int file = m_reader->fileDescriptor();
    if (file < 0) {
        _finish(TransferError(TransferError::Kind::File, m_reader->errorText()));
        return;
    }
    int error = 0;
    const qint64 sent =
        ZeroCopy::sendFile(m_socket->socketDescriptor(), file,
                           qMin(m_reader->remaining(), TransferProtocol::maxUnsentBytes), &error);
    if (sent < 0 && error != EAGAIN) {
        _finish(_directError(error));
        return;
    }
    if (sent >= 0 && !m_reader->advance(sent)) {
        _finish(TransferError(TransferError::Kind::File, m_reader->errorText()));
        return;
    }
    if (sent > 0)
        m_timer.start(m_limits.decision);
    if (m_reader->atEnd())
        m_reader.reset();
    if (!m_writable) {
        m_writable.emplace(m_socket->socketDescriptor(), QSocketNotifier::Write);
        connect(&*m_writable, &QSocketNotifier::activated, this, [this] {
            m_writable->setEnabled(false);
            _streamFiles();
        });
    }
    m_writable->setEnabled(true);
}

// A failure of the file is the file's; one of the connection is told as the portable path
// would tell it.
TransferError SendProtocol::_directError(int error)
{
    const QString reason = qt_error_string(error);
    if (ZeroCopy::isFileError(error)) {
        m_reader->fail(reason);
        return {TransferError::Kind::File, m_reader->errorText()};
    }
    if (error == EPIPE || error == ECONNRESET)
        return TransferError::connectionReset();
    return {TransferError::Kind::Socket, reason + QStringLiteral(" (errno = %1)").arg(error)};
}

// Once the last data byte is out, the receiver has the completion limit to confirm the rest.
void SendProtocol::_checkFlushed()
{
    if (unsentBytes(*m_socket) > 0)
        return;
    if (m_allConfirmed) {
        _finish(std::nullopt);
        return;
    }
    qint64 totalBytes = 0;
    for (const FileSource &file : std::as_const(m_files))
        totalBytes += file.size;
    m_phase = Phase::AwaitingCompletion;
    m_timer.start(m_limits.completionLimit(totalBytes));
}

// The connection ended: before a decision that is a decline; while the data still goes out it
// was dropped under the send; after that it is a success only if every file was confirmed.
// Records that came just before the end are handled first.
void SendProtocol::_onConnectionEnded()
{
    // Records that arrived just before the end still count; an aborted socket has none left.
    if (m_socket->isOpen())
        _onReadyRead();
    switch (m_phase) {
    case Phase::Finished:
        return;
    case Phase::Idle:
    case Phase::SendingHeader:
    case Phase::AwaitingDecision:
        _finish(TransferError::declined());
        return;
    default:
        if (m_allConfirmed)
            _finish(std::nullopt);
        else if (m_phase == Phase::AwaitingCompletion)
            _finish(TransferError::receiverDisconnected());
        else
            _finish(TransferError::connectionReset());
        return;
    }
}

void SendProtocol::_onSocketError(QAbstractSocket::SocketError error)
{
    // Qt reports the peer's close as an error too; it is the end of the connection.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        _onConnectionEnded();
        return;
    }
    if (m_phase == Phase::AwaitingDecision) {
        _finish(TransferError::declined());
        return;
    }
    _finish(TransferProtocol::socketError(*m_socket));
}

void SendProtocol::_onTimeout()
{
    if (m_phase == Phase::AwaitingDecision) {
        _finish(TransferError(TransferError::Kind::Timeout,
                              QStringLiteral("Transfer decision timeout: the receiver did not "
                                             "answer in time.")));
    } else if (m_phase == Phase::Streaming || m_phase == Phase::Flushing) {
        _finish(TransferError(TransferError::Kind::Timeout,
                              QStringLiteral("Transfer send timeout: the receiver stopped taking "
                                             "data.")));
    } else if (m_phase == Phase::AwaitingCompletion) {
        _finish(TransferError(TransferError::Kind::Timeout,
                              QStringLiteral("Transfer completion timeout: the receiver did not "
                                             "confirm every file in time.")));
    }
}

// Stops reading and writing and closes the current file; the socket stays open for the caller.
void SendProtocol::_finish(const std::optional<TransferError> &error)
{
    if (m_phase == Phase::Finished)
        return;
    m_phase = Phase::Finished;
    m_timer.stop();
    m_reader.reset();
    // Disabled, not deleted: this may run inside the notifier's own signal.
    if (m_writable)
        m_writable->setEnabled(false);
    m_socket->disconnect(this);
    Q_EMIT finished(error);
}
