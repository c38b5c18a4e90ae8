// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/receivesession.h"

#include "core/models/incomingrequest.h"
#include "core/models/transferitem.h"
#include "core/services/transferheaderreader.h"
#include "core/services/transfertls.h"
#include "core/services/zerocopy.h"
#include "core/utils/logcategories.h"
#include "core/utils/printable.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// A status 0 record goes out once a file has grown by this much since its last record, or
// when this long has passed since it.
constexpr qint64 progressRecordBytes = 65536;
constexpr qint64 progressRecordMsecs = 120;

// Data is read from the socket in slices into one reused buffer and written straight to the
// file. A slice this small is still in the processor's cache when it is copied into the file,
// which made a large file arrive about twice as fast here as slices of 1 MiB did.
constexpr qint64 sliceSize = 64 * 1024;

// The names of an accepted batch are reserved this many at a time between turns of the event
// loop: a few milliseconds of work, so that other connections and the screens go on meanwhile.
constexpr qsizetype creationSliceFiles = 256;

// Where the system allows, a file with at least this much still to come takes its data from the
// socket into the file inside the kernel; smaller rests are copied through the buffer, a slice
// of which holds the data of many small files.
constexpr qint64 spliceMinimumBytes = sliceSize;

QString cancelledMessage()
{
    return QStringLiteral("Transfer cancelled.");
}

QString disconnectedMessage()
{
    return QStringLiteral("Sender disconnected or cancelled.");
}

// The lines carry names that came from the sender: control characters in them must neither
// reach a terminal nor start a forged log line.
void logWarning(const QString &line)
{
    qCWarning(lcTransfer).noquote() << printable(line);
}

} // namespace

ReceiveSession::ReceiveSession(QTcpSocket *socket, QString peerIp,
                               std::function<QString()> prepareSaveFolder, ReceiveLimits limits,
                               QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_peerIp(std::move(peerIp))
    , m_prepareSaveFolder(std::move(prepareSaveFolder))
    , m_limits(std::move(limits))
{
    m_socket->setParent(this);
    m_lingerTimer.setSingleShot(true);
    m_lingerTimer.setInterval(m_limits.closeLinger);
    connect(&m_lingerTimer, &QTimer::timeout, this, [this] {
        m_socket->abort();
        _emitFinished();
    });
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(m_limits.dataStall);
    connect(&m_stallTimer, &QTimer::timeout, this, [this] {
        if (_receiving())
            _fail(QStringLiteral("No data from the sender for %1 s")
                      .arg(std::chrono::duration<double>(m_limits.dataStall).count()),
                  Cause::Connection);
    });
}

ReceiveSession::~ReceiveSession() = default;

void ReceiveSession::start()
{
    m_phase = Phase::ReadingHeader;
    m_reader = new TransferHeaderReader(m_socket, TransferLimits {.header = m_limits.header}, this);
    connect(m_reader, &TransferHeaderReader::headerRead, this, &ReceiveSession::_onHeaderRead);
    connect(m_reader, &TransferHeaderReader::failed, this,
            [this](const TransferError &error) { _fail(error.text(), Cause::Connection); });
    m_reader->start();
}

void ReceiveSession::cancel()
{
    if (m_phase == Phase::Closing || m_phase == Phase::Finished)
        return;
    m_token.cancel();
    if (m_reader)
        m_reader->disconnect(this);
    m_socket->disconnect(this);
    m_socket->abort();
    if (m_phase == Phase::Creating)
        _reportItems();
    if (_accepted())
        _endUnfinished();
    else
        _finalSteps();
}

void ReceiveSession::_onHeaderRead(const QString &senderName, const FileEntryList &files,
                                   const QByteArray &leftover)
{
    m_phase = Phase::WaitingForDecision;
    m_senderName = senderName;
    m_files = files;
    m_leftover = leftover;
    // The reader holds the header's raw bytes, as long as the names together: let it go.
    m_reader->deleteLater();
    m_reader = nullptr;
    m_request = new IncomingRequest(senderName, files, this);
    m_request->setPeerFingerprint(TransferTls::peerFingerprint(*m_socket));
    // Queued, so that a listener that decides while the request is being published does not
    // run the rest of the batch from inside the publication.
    connect(m_request, &IncomingRequest::decided, this, &ReceiveSession::_onDecided,
            Qt::QueuedConnection);
    connect(m_request, &IncomingRequest::cancelRequested, this, &ReceiveSession::cancel);
    // A sender that closes the connection (or times out and closes it) before the answer has
    // given up: the request is withdrawn, so that nobody accepts a batch that cannot come.
    connect(m_socket, &QTcpSocket::disconnected, this, &ReceiveSession::_onSenderGaveUp);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ReceiveSession::_onSenderGaveUp);
    Q_EMIT requestReady(m_request);
}

void ReceiveSession::_onSenderGaveUp()
{
    // An answer given just before is carried out instead: it meets the closed connection.
    if (m_phase != Phase::WaitingForDecision || !m_request->withdraw())
        return;
    _finalSteps();
}

void ReceiveSession::_onDecided()
{
    if (m_phase != Phase::WaitingForDecision)
        return;
    m_socket->disconnect(this);
    if (m_request->decision() == IncomingRequest::Decision::accepted)
        _accept();
    else
        _decline();
}

void ReceiveSession::_decline()
{
    _send(QByteArray(1, TransferProtocol::declineByte));
    m_socket->flush();
    _finalSteps();
}

void ReceiveSession::_accept()
{
    _send(QByteArray(1, TransferProtocol::acceptByte));
    m_socket->flush();
    m_phase = Phase::Creating;
    m_writer.emplace(m_prepareSaveFolder(), m_files);
    if (!m_writer->begin()) {
        _reportItems();
        _fail(m_writer->errorString(), Cause::Receiver);
        return;
    }
    m_items.reserve(m_files.size());
    _createSlice();
}

// Every file is given a free name now, which no later file of the batch can take, and the
// first files are created under theirs at once; the others are created as the data nears them,
// exclusively, so that what appeared under a name meanwhile is never overwritten. The names are
// reserved a slice at a time, with the event loop running in between, so that a batch of very
// many files does not hold up other connections or the screens meanwhile.
void ReceiveSession::_createSlice()
{
    if (m_phase != Phase::Creating)
        return;
    // The sender never closes before its files are confirmed: it gave up, the rest will not come.
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        _reportItems();
        _endUnfinished();
        return;
    }
    const qsizetype end = std::min(m_files.size(), m_items.size() + creationSliceFiles);
    while (m_items.size() < end) {
        const FileEntry file = m_files.at(m_items.size());
        const ConflictResolver::Resolved reserved = m_writer->reserve(file.name);
        m_items << _createItem(file, reserved);
        if (!reserved.errorString.isEmpty()) {
            _failCreation(reserved.errorString);
            return;
        }
    }
    if (!_createAhead())
        return;
    if (m_items.size() < m_files.size()) {
        QTimer::singleShot(0, this, &ReceiveSession::_createSlice);
        return;
    }
    _reportItems();
    // A listener may have cancelled the receive meanwhile.
    if (m_phase == Phase::Creating)
        _startReceiving();
}

// Creates the next files; false when one could not be created and the receive failed.
bool ReceiveSession::_createAhead()
{
    if (m_writer->openAhead(m_items))
        return true;
    _failCreation(m_writer->errorString());
    return false;
}

void ReceiveSession::_failCreation(const QString &error)
{
    if (m_phase == Phase::Creating)
        _reportItems();
    _fail(error, Cause::Receiver);
}

void ReceiveSession::_reportItems()
{
    Q_EMIT itemsCreated(m_items);
    m_request->reportBatch(m_items);
}

void ReceiveSession::_startReceiving()
{
    m_phase = Phase::Receiving;
    connect(m_socket, &QTcpSocket::readyRead, this, &ReceiveSession::_onDataArrived);
    connect(m_socket, &QTcpSocket::disconnected, this, &ReceiveSession::_onConnectionEnded);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ReceiveSession::_onSocketError);
    m_buffer.resize(sliceSize);
    if (ZeroCopy::isEnabledFor(*m_socket)) {
        m_pipe.emplace();
        if (!m_pipe->isValid())
            m_pipe.reset();
    }
    m_stallTimer.start();
    if (!_completeEmptyFiles())
        return;
    // The data that came with the header and what the socket buffered meanwhile.
    _onReadyRead();
    if (_receiving() && m_socket->state() != QAbstractSocket::ConnectedState)
        _onConnectionEnded();
}

TransferItem *ReceiveSession::_createItem(const FileEntry &file,
                                          const ConflictResolver::Resolved &reserved)
{
    const QString id = TransferItem::newId();
    auto *item = new TransferItem(
        {
            .id = id,
            .fileName = file.name,
            .fileSize = file.size,
            .direction = TransferDirection::receiving,
            .peerName = m_senderName,
            .peerIp = m_peerIp,
            .status = m_items.isEmpty() ? TransferStatus::inProgress : TransferStatus::pending,
            // The batch is known by its first record's identifier.
            .batchId = m_items.isEmpty() ? id : m_items.first()->batchId(),
        },
        parent());
    item->setSavePath(reserved.folderPrefix, reserved.relative);
    return item;
}

// QSslSocket hands over what it decrypts one TLS read (4 KiB) at a time, each with a readyRead
// of its own, before it returns to the event loop: taken at once, every piece was a write of its
// own, 131,000 of them for 512 MiB. What came is taken once it has decrypted all it had. A plain
// socket reads all the system holds at once, and is taken at once.
void ReceiveSession::_onDataArrived()
{
    if (!qobject_cast<QSslSocket *>(m_socket)) {
        _onReadyRead();
        return;
    }
    if (m_readQueued)
        return;
    m_readQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_readQueued = false;
            _onReadyRead();
        },
        Qt::QueuedConnection);
}

void ReceiveSession::_onReadyRead()
{
    if (!_receiving())
        return;
    m_stallTimer.start();
    _writeAvailable();
    // Before the event loop runs again, and with it whatever shows a file complete or ends the
    // program, the records of what was just written are handed to the connection: in one
    // write for a whole run of files.
    m_socket->flush();
}

// Never asks for more than the rest of the current file, so nothing beyond the declared sizes
// is ever written. A large file takes what is already buffered first and then, where the system
// allows, what the socket holds by splice: both count as one slice.
void ReceiveSession::_writeAvailable()
{
    qint64 spliced = 0;
    while (!_allFilesDone()) {
        const qint64 remaining = m_writer->remaining();
        qint64 got = _take(m_buffer.data(), std::min(remaining, sliceSize));
        if (got > 0 && !_write(m_buffer.constData(), got))
            return;
        if (got < remaining && _canSplice(remaining)) {
            // A fast sender keeps the socket full: after a buffer's worth the event loop has a
            // turn.
            const qint64 moved =
                spliced < TransferProtocol::readBufferSize ? _spliceSlice(remaining - got) : 0;
            if (moved < 0)
                return;
            spliced += moved;
            got += moved;
        }
        if (got == 0)
            _awaitData();
        // False when the receive ended inside: failed, or cancelled by a listener.
        if (got == 0 || !_wrote(got))
            return;
    }
    // Anything the sender sent beyond the declared sizes stays unread.
    _endUnfinished();
}

// Bytes that Qt or the header reader already took in must be written first.
bool ReceiveSession::_canSplice(qint64 remaining) const
{
    return m_pipe && remaining >= spliceMinimumBytes && m_leftover.isEmpty()
        && m_socket->bytesAvailable() == 0 && m_socket->state() == QAbstractSocket::ConnectedState;
}

// While a file takes its data by splice, Qt reads a single byte when more comes, which wakes us,
// and leaves the rest in the socket; otherwise it buffers as much as the bound allows, an
// encrypted connection one piece of its size.
void ReceiveSession::_awaitData()
{
    const bool direct = m_pipe && !_allFilesDone() && m_writer->remaining() >= spliceMinimumBytes;
    const bool encrypted = qobject_cast<QSslSocket *>(m_socket) != nullptr;
    m_socket->setReadBufferSize(direct          ? 1
                                    : encrypted ? TransferProtocol::encryptedChunkSize
                                                : TransferProtocol::readBufferSize);
}

// Moves what the socket holds now, at most the rest of the current file, into the file at its
// offset, where the unbuffered writes of the buffered bytes go as well, so the two keep their
// order. Returns the bytes moved; 0 when the socket has none now or has ended, which Qt then
// reports as on the portable path; -1 when the receive failed.
qint64 ReceiveSession::_spliceSlice(qint64 remaining)
{
    const SplicePipe::Moved moved =
        m_writer->splice(*m_pipe, m_socket->socketDescriptor(), remaining);
    if (moved.error == 0)
        return moved.bytes;
    if (moved.fileFailed) {
        _fail(m_writer->errorString(), Cause::Receiver);
        return -1;
    }
    // A reset reads as the end on the portable path as well.
    if (moved.error == EAGAIN || moved.error == ECONNRESET)
        return 0;
    _fail(QStringLiteral("%1 (errno = %2)").arg(qt_error_string(moved.error)).arg(moved.error),
          Cause::Connection);
    return -1;
}

qint64 ReceiveSession::_take(char *data, qint64 maxBytes)
{
    if (m_leftover.isEmpty()) {
        const qint64 available = m_socket->bytesAvailable();
        return available > 0 ? m_socket->read(data, std::min(maxBytes, available)) : 0;
    }
    const qint64 length = std::min<qint64>(maxBytes, m_leftover.size());
    std::memcpy(data, m_leftover.constData(), size_t(length));
    m_leftover.remove(0, length);
    return length;
}

bool ReceiveSession::_write(const char *data, qint64 length)
{
    if (m_writer->write(data, length))
        return true;
    _fail(m_writer->errorString(), Cause::Receiver);
    return false;
}

// Counts length more bytes of the current file as written, reports them, and completes the file
// once it is whole.
bool ReceiveSession::_wrote(qint64 length)
{
    TransferItem *item = m_items[_current()];
    item->setBytesTransferred(item->bytesTransferred() + length);
    _reportProgress();
    Q_EMIT progressed();
    if (!_receiving())
        return false;
    if (m_writer->remaining() > 0)
        return true;
    return _completeCurrentFile() && _completeEmptyFiles();
}

void ReceiveSession::_reportProgress()
{
    const qint64 bytes = m_items[_current()]->bytesTransferred();
    const qint64 now = _now();
    const bool due = !m_lastReportTime || bytes - m_lastReportBytes >= progressRecordBytes
        || now - *m_lastReportTime >= progressRecordMsecs;
    if (!due)
        return;
    _sendRecord(int(_current()), bytes, TransferProtocol::RecordStatus::Progress);
    m_lastReportBytes = bytes;
    m_lastReportTime = now;
}

bool ReceiveSession::_completeCurrentFile()
{
    const qsizetype index = _current();
    if (!m_writer->finishCurrent()) {
        _fail(m_writer->errorString(), Cause::Receiver);
        return false;
    }
    TransferItem *item = m_items[index];
    const qint64 size = m_files.fileSize(index);
    item->setStatus(TransferStatus::completed);
    item->setEndTime(QDateTime::currentDateTime());
    item->setBytesTransferred(size);
    // Flushed once the data at hand is written, not here: a run of small files then costs one
    // write on the connection instead of one per file.
    _sendRecord(int(index), size, TransferProtocol::RecordStatus::Completed);

    m_lastReportBytes = 0;
    m_lastReportTime.reset();
    if (!_allFilesDone())
        m_items[_current()]->setStatus(TransferStatus::inProgress);
    Q_EMIT itemsChanged();
    return _receiving() && _createAhead();
}

bool ReceiveSession::_completeEmptyFiles()
{
    while (_receiving() && !_allFilesDone() && m_files.fileSize(_current()) == 0) {
        if (!_completeCurrentFile())
            return false;
    }
    return true;
}

// The sender closed the connection, or it was closed: what is still buffered is written,
// the rest of the batch will not come.
void ReceiveSession::_onConnectionEnded()
{
    _onReadyRead();
    if (_receiving())
        _endUnfinished();
}

void ReceiveSession::_onSocketError(QAbstractSocket::SocketError error)
{
    // Qt reports the peer's close as an error as well; the disconnect handles it.
    if (error != QAbstractSocket::RemoteHostClosedError && _receiving())
        _fail(TransferProtocol::socketError(*m_socket).text(), Cause::Connection);
}

void ReceiveSession::_endUnfinished()
{
    // From here on the receive is ending: a listener that cancels in between changes nothing.
    m_phase = Phase::Closing;
    _removeOwnFiles(false);
    bool unfinished = false;
    for (TransferItem *item : std::as_const(m_items)) {
        if (item->isFinal())
            continue;
        _settleUnfinishedItem(item, disconnectedMessage());
        unfinished = true;
    }
    if (unfinished)
        _removeOwnFolders();
    Q_EMIT itemsChanged();
    _finalSteps();
}

void ReceiveSession::_fail(const QString &error, Cause cause)
{
    logWarning(QStringLiteral("[FileTransfer] Receive error: ") + error);
    if (m_request)
        m_request->reportFailure(error);
    const bool tellSender = _accepted() && !m_token.isCancelled();
    m_phase = Phase::Closing;
    _removeOwnFiles(true);
    for (int index = 0; index < m_files.size(); ++index) {
        TransferItem *item = index < m_items.size() ? m_items[index] : nullptr;
        if (item && item->status() == TransferStatus::completed)
            continue;
        if (item)
            _settleUnfinishedItem(item, cause == Cause::Receiver ? error : disconnectedMessage());
        if (tellSender) {
            _sendRecord(index, item ? item->bytesTransferred() : 0,
                        TransferProtocol::RecordStatus::Failed);
            m_socket->flush();
        }
    }
    _removeOwnFolders();
    if (!m_items.isEmpty())
        Q_EMIT itemsChanged();
    _finalSteps();
}

// A cancelled item says so whatever else went wrong; a failed one gives the reason.
void ReceiveSession::_settleUnfinishedItem(TransferItem *item, const QString &reason)
{
    const bool cancelled = m_token.isCancelled();
    item->setStatus(cancelled ? TransferStatus::cancelled : TransferStatus::failed);
    item->setErrorMessage(cancelled ? cancelledMessage() : reason);
}

void ReceiveSession::_removeOwnFiles(bool logged)
{
    if (m_writer)
        m_writer->removeOpenFiles(logged);
}

// After the files: the folders this receive made that hold nothing of anyone's now.
void ReceiveSession::_removeOwnFolders()
{
    if (m_writer)
        m_writer->removeMadeFolders();
}

void ReceiveSession::_sendRecord(int index, qint64 count, TransferProtocol::RecordStatus status)
{
    _send(TransferProtocol::progressRecord(quint32(index), count, status));
}

// Writing to a connection the peer has closed fails; that failure changes nothing here.
void ReceiveSession::_send(const QByteArray &bytes)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(bytes);
}

void ReceiveSession::_finalSteps()
{
    m_stallTimer.stop();
    m_phase = Phase::Closing;
    if (m_reader)
        m_reader->disconnect(this);
    m_socket->disconnect(this);
    _closeConnection();
}

// The connection is closed gracefully, so that the decision byte and the last progress
// records reach the sender; a peer that does not take them within the linger time is cut.
void ReceiveSession::_closeConnection()
{
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        _emitFinished();
        return;
    }
    connect(m_socket, &QTcpSocket::disconnected, this, &ReceiveSession::_emitFinished);
    m_lingerTimer.start();
    m_socket->disconnectFromHost();
}

void ReceiveSession::_emitFinished()
{
    if (m_phase == Phase::Finished)
        return;
    m_phase = Phase::Finished;
    m_lingerTimer.stop();
    Q_EMIT finished();
}

qint64 ReceiveSession::_now() const
{
    if (m_limits.clock)
        return m_limits.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
