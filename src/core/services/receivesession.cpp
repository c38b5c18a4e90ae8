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

#include <QDir>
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

// The files from the one being written on that are created and held open: a batch of any
// length holds at most this many descriptors, and each file is opened once.
constexpr qsizetype openAheadFiles = 64;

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
void logInfo(const QString &line)
{
    qCInfo(lcTransfer).noquote() << printable(line);
}

void logWarning(const QString &line)
{
    qCWarning(lcTransfer).noquote() << printable(line);
}

} // namespace

ReceiveSession::ReceiveSession(QTcpSocket *socket, QString peerIp,
                               std::function<QString()> saveDirectory, ReceiveLimits limits,
                               QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_peerIp(std::move(peerIp))
    , m_saveDirectory(std::move(saveDirectory))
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
    const QString folder = m_saveDirectory();
    if (!QDir().mkpath(folder)) {
        _reportItems();
        _fail(QStringLiteral("Could not create the save folder %1").arg(folder), Cause::Receiver);
        return;
    }
    m_resolver.emplace(folder);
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
        const ConflictResolver::Resolved reserved = m_resolver->reserve(file.name);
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

// Creates the files after the open ones until openAheadFiles are open; false when one could
// not be created and the receive failed.
bool ReceiveSession::_createAhead()
{
    while (m_open.size() < size_t(openAheadFiles)
           && m_current + qsizetype(m_open.size()) < m_items.size()) {
        const qsizetype index = m_current + qsizetype(m_open.size());
        TransferItem *item = m_items[index];
        auto file = std::make_unique<SaveFile>();
        const ConflictResolver::Resolved created =
            m_resolver->createReserved(m_files.at(index).name, *item->savePath(), *file);
        if (!created.created) {
            _failCreation(created.errorString);
            return false;
        }
        item->setSavePath(created.folderPrefix, created.relative);
        m_open.push_back(std::move(file));
    }
    return true;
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
        const qint64 remaining = m_files.fileSize(m_current) - m_written;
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
// and leaves the rest in the socket; otherwise it buffers as much as the bound allows.
void ReceiveSession::_awaitData()
{
    const bool direct =
        m_pipe && !_allFilesDone() && m_files.fileSize(m_current) - m_written >= spliceMinimumBytes;
    m_socket->setReadBufferSize(direct ? 1 : TransferProtocol::readBufferSize);
}

// Moves what the socket holds now, at most the rest of the current file, into the file at its
// offset, where the unbuffered writes of the buffered bytes go as well, so the two keep their
// order. Returns the bytes moved; 0 when the socket has none now or has ended, which Qt then
// reports as on the portable path; -1 when the receive failed.
qint64 ReceiveSession::_spliceSlice(qint64 remaining)
{
    const SplicePipe::Moved moved =
        m_pipe->move(m_socket->socketDescriptor(), m_open.front()->handle(), remaining);
    if (moved.error == 0)
        return moved.bytes;
    if (moved.fileFailed) {
        _fail(QStringLiteral("Could not write %1: %2")
                  .arg(_currentPath(), qt_error_string(moved.error)),
              Cause::Receiver);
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
    SaveFile &file = *m_open.front();
    if (file.write(data, length))
        return true;
    _fail(QStringLiteral("Could not write %1: %2").arg(_currentPath(), file.errorString()),
          Cause::Receiver);
    return false;
}

// Counts length more bytes of the current file as written, reports them, and completes the file
// once it is whole.
bool ReceiveSession::_wrote(qint64 length)
{
    TransferItem *item = m_items[m_current];
    item->setBytesTransferred(item->bytesTransferred() + length);
    _reportProgress();
    m_written += length;
    Q_EMIT progressed();
    if (!_receiving())
        return false;
    if (m_written < m_files.fileSize(m_current))
        return true;
    return _completeCurrentFile() && _completeEmptyFiles();
}

void ReceiveSession::_reportProgress()
{
    const qint64 bytes = m_items[m_current]->bytesTransferred();
    const qint64 now = _now();
    const bool due = !m_lastReportTime || bytes - m_lastReportBytes >= progressRecordBytes
        || now - *m_lastReportTime >= progressRecordMsecs;
    if (!due)
        return;
    _sendRecord(m_current, bytes, TransferProtocol::RecordStatus::Progress);
    m_lastReportBytes = bytes;
    m_lastReportTime = now;
}

bool ReceiveSession::_completeCurrentFile()
{
    SaveFile &file = *m_open.front();
    TransferItem *item = m_items[m_current];
    if (!_nameCurrentFile(file, item))
        return false;
    if (!file.close()) {
        _fail(QStringLiteral("Could not write %1: %2").arg(_currentPath(), file.errorString()),
              Cause::Receiver);
        return false;
    }
    m_open.pop_front();
    const qint64 size = m_files.fileSize(m_current);
    item->setStatus(TransferStatus::completed);
    item->setEndTime(QDateTime::currentDateTime());
    item->setBytesTransferred(size);
    // Flushed once the data at hand is written, not here: a run of small files then costs one
    // write on the connection instead of one per file.
    _sendRecord(m_current, size, TransferProtocol::RecordStatus::Completed);

    ++m_current;
    m_written = 0;
    m_lastReportBytes = 0;
    m_lastReportTime.reset();
    if (!_allFilesDone())
        m_items[m_current]->setStatus(TransferStatus::inProgress);
    Q_EMIT itemsChanged();
    return _receiving() && _createAhead();
}

// A whole file that has no name yet takes the one reserved for it, or the next free one when
// something appeared under it meanwhile.
bool ReceiveSession::_nameCurrentFile(SaveFile &file, TransferItem *item)
{
    const ConflictResolver::Resolved named =
        m_resolver->nameReserved(m_files.at(m_current).name, *item->savePath(), file);
    if (!named.named) {
        _fail(named.errorString, Cause::Receiver);
        return false;
    }
    item->setSavePath(named.folderPrefix, named.relative);
    return true;
}

bool ReceiveSession::_completeEmptyFiles()
{
    while (_receiving() && !_allFilesDone() && m_files.fileSize(m_current) == 0) {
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

// Closes the files still open, which belong to the unfinished items, and removes those that
// have a name already: each from the folder it was made in, never through its path, in which a
// folder may have been replaced by a link meanwhile. A file not made yet is never touched: what
// is under its name may belong to someone else.
void ReceiveSession::_removeOwnFiles(bool logged)
{
    for (size_t at = 0; at < m_open.size(); ++at) {
        const QString path = *m_items[m_current + qsizetype(at)]->savePath();
        const SaveFile::Removal removal = m_open[at]->remove();
        if (logged && removal.removed)
            logInfo(QStringLiteral("[FileTransfer] Deleted partial file: ") + path);
        else if (logged && !removal.errorString.isEmpty())
            logWarning(QStringLiteral("[FileTransfer] Could not delete partial file: %1: %2")
                           .arg(path, removal.errorString));
    }
    m_open.clear();
}

// After the files: the folders this receive made that hold nothing of anyone's now.
void ReceiveSession::_removeOwnFolders()
{
    if (m_resolver)
        m_resolver->removeCreatedFolders();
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
    m_open.clear();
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

// Where the file being written is saved, or will be once whole.
QString ReceiveSession::_currentPath() const
{
    return *m_items[m_current]->savePath();
}

qint64 ReceiveSession::_now() const
{
    if (m_limits.clock)
        return m_limits.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
