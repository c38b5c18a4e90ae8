// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferitem.h"
#include "core/services/sendsession.h"
#include "core/services/transferheaderparser.h"
#include "core/services/transferprotocol.h"
#include "support/writtensource.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The receiving end of one send, played by the test: it collects what the sender writes and
// answers with whatever bytes the test chooses.
class ScriptedReceiver
{
public:
    // No port is given, so the system picks a free one, and device() passes it on to the session.
    ScriptedReceiver() { m_server.listen(QHostAddress::LocalHost); }

    DeviceInfo device() const
    {
        return {QStringLiteral("receiver-id"), QStringLiteral("Receiver"),
                QStringLiteral("127.0.0.1"),   m_server.serverPort(),
                QDateTime::currentDateTime(),  true,
                QStringLiteral("linux")};
    }

    // Waits for the sender's connection and its complete header.
    bool waitForHeader()
    {
        // The connection and the header each get up to 5 seconds. The socket is null until this
        // has succeeded, so the methods that use it may only be called afterwards.
        if (!m_socket && !m_server.waitForNewConnection(5000))
            return false;
        if (!m_socket)
            m_socket.reset(m_server.nextPendingConnection());
        return QTest::qWaitFor([this] { return readHeader(); }, 5000);
    }

    // Waits until at least count data bytes (after the header) have arrived.
    bool waitForData(qint64 count)
    {
        // The data adds up over calls, so count is the total since the header and not the number
        // of new bytes. Asking for 1000 and then 4000 waits for 3000 more.
        return QTest::qWaitFor(
            [this, count] {
                readHeader();
                m_data += m_socket->readAll();
                return m_data.size() >= count;
            },
            5000);
    }

    void send(const QByteArray &bytes)
    {
        m_socket->write(bytes);
        // Flushing hands the bytes to the system now instead of at the next turn of the event
        // loop.
        m_socket->flush();
    }
    void record(quint32 index, qint64 count, TransferProtocol::RecordStatus status)
    {
        send(TransferProtocol::progressRecord(index, count, status));
    }
    void close() { m_socket->close(); }
    // Drops the connection at once, as a receiver does when its user cancels.
    void abort() { m_socket->abort(); }
    // Stops taking bytes: the connection's buffers fill up and hold the sender back.
    void stopReading() { m_socket->setReadBufferSize(1); }
    void stopListening() { m_server.close(); }
    // Also counts a connection that has reached the server but was not picked up by
    // waitForHeader().
    bool hasConnection() const { return m_socket || m_server.hasPendingConnections(); }

    const TransferHeaderParser &header() const { return m_parser; }
    const QByteArray &data() const { return m_data; }

private:
    // One read may hold the end of the header and the first file bytes, so the parser's leftover
    // becomes the start of the data. The early return makes this happen once; a second assignment
    // would wipe data collected since.
    bool readHeader()
    {
        if (m_parser.state() == TransferHeaderParser::State::Complete)
            return true;
        m_parser.feed(m_socket->readAll());
        if (m_parser.state() != TransferHeaderParser::State::Complete)
            return false;
        m_data = m_parser.leftover();
        return true;
    }

    QTcpServer m_server;
    // The server is the parent of this socket. Being declared after it, the socket is deleted
    // first and leaves its parent, so it is not deleted twice.
    std::unique_ptr<QTcpSocket> m_socket;
    TransferHeaderParser m_parser;
    QByteArray m_data;
};

// How the receiver ends a failing exchange.
enum class Script {
    Decline,
    NoAnswer,
    CloseBeforeConfirming,
    ReportFailure,
    NothingListening,
    MissingFile,
    ConfirmOutsideBatch,
    ResetWhileStreaming,
    StopReading,
};

// Limits of 300 ms let the timeout rows end well within the 5 seconds that QSignalSpy::wait()
// allows by default.
TransferLimits shortLimits()
{
    TransferLimits limits;
    limits.decision = 300ms;
    limits.completionMinimum = 300ms;
    limits.completionMaximum = 300ms;
    return limits;
}

QList<TransferStatus> statuses(const SendSession &session)
{
    QList<TransferStatus> result;
    for (const TransferItem *item : session.items())
        result.append(item->status());
    return result;
}

} // namespace

class TestSendSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sendsAndCompletes();
    void failureMessages_data();
    void failureMessages();
    void cancelMidBatch();
    void cancelBeforeStartNeverConnects();
    void progressRecordsAreBounded();

private:
    QTemporaryDir m_dir;
};

void TestSendSession::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestSendSession::sendsAndCompletes()
{
    ScriptedReceiver receiver;
    const QByteArray a(1000, 'a');
    const QByteArray b(3000, 'b');
    SendSession session({writtenSource(m_dir.path(), QStringLiteral("a.txt"), a),
                         writtenSource(m_dir.path(), QStringLiteral("b.txt"), b)},
                        receiver.device(), QStringLiteral("Sender"), shortLimits());
    QSignalSpy finished(&session, &SendSession::finished);
    QSignalSpy awaiting(&session, &SendSession::awaitingDecision);
    QSignalSpy accepted(&session, &SendSession::accepted);
    session.start();

    QVERIFY(receiver.waitForHeader());
    QCOMPARE(receiver.header().senderName(), QStringLiteral("Sender"));
    QCOMPARE(receiver.header().files(),
             (QList<FileEntry> {{QStringLiteral("a.txt"), 1000}, {QStringLiteral("b.txt"), 3000}}));
    QCOMPARE(awaiting.size(), 1);
    QCOMPARE(accepted.size(), 0);
    receiver.send(QByteArray(1, TransferProtocol::acceptByte));
    QTRY_COMPARE(accepted.size(), 1);
    QVERIFY(receiver.waitForData(4000));
    QCOMPARE(receiver.data(), a + b);
    receiver.record(0, 1000, TransferProtocol::RecordStatus::Completed);
    receiver.record(1, 1500, TransferProtocol::RecordStatus::Progress);
    QTRY_COMPARE(session.items().at(1)->bytesTransferred(), 1500);
    QCOMPARE(session.items().at(1)->status(), TransferStatus::inProgress);
    QCOMPARE(finished.size(), 0);
    receiver.record(1, 3000, TransferProtocol::RecordStatus::Completed);

    QVERIFY(finished.wait());
    QCOMPARE(statuses(session), (QList {TransferStatus::completed, TransferStatus::completed}));
    QCOMPARE(finished.at(0).at(0).value<SendOutcome>(), SendOutcome::completed);
    for (const TransferItem *item : session.items()) {
        QCOMPARE(item->bytesTransferred(), item->fileSize());
        QVERIFY(item->endTime().isValid());
        QVERIFY(!item->errorMessage());
    }
}

void TestSendSession::failureMessages_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("message");
    QTest::addColumn<SendOutcome>("outcome");

    // The files' messages come from the engine's table; the outcome says what happened, also
    // where the table's text is the same for two causes (a receiver that never answers and one
    // that stops reading both read as a connection that timed out).
    const QString failed = QStringLiteral("Transfer failed. Please try again.");
    const QString timedOut = QStringLiteral("Connection timed out. Is the receiver online?");
    const QString notAvailable = QStringLiteral("Receiver is not available.");
    QTest::newRow("declined") << Script::Decline << QStringLiteral("Receiver declined the request.")
                              << SendOutcome::declined;
    QTest::newRow("no answer") << Script::NoAnswer << timedOut << SendOutcome::unanswered;
    QTest::newRow("closed before confirming")
        << Script::CloseBeforeConfirming << failed << SendOutcome::failed;
    QTest::newRow("receiver failed") << Script::ReportFailure << failed << SendOutcome::failed;
    QTest::newRow("nothing listening")
        << Script::NothingListening << notAvailable << SendOutcome::failed;
    QTest::newRow("unreadable file") << Script::MissingFile << failed << SendOutcome::failed;
    QTest::newRow("confirmations outside the batch")
        << Script::ConfirmOutsideBatch << failed << SendOutcome::failed;
    QTest::newRow("reset while streaming")
        << Script::ResetWhileStreaming << notAvailable << SendOutcome::failed;
    QTest::newRow("receiver stops reading")
        << Script::StopReading << timedOut << SendOutcome::failed;
}

void TestSendSession::failureMessages()
{
    QFETCH(Script, script);
    QFETCH(QString, message);
    QFETCH(SendOutcome, outcome);

    ScriptedReceiver receiver;
    // Large enough that its data is still going out when the receiver drops or stalls.
    const bool streaming = script == Script::ResetWhileStreaming || script == Script::StopReading;
    FileSource file = writtenSource(m_dir.path(), QStringLiteral("f.bin"),
                                    QByteArray(streaming ? 32 << 20 : 2048, 'f'));
    if (script == Script::NothingListening)
        receiver.stopListening();
    if (script == Script::MissingFile)
        file.path = m_dir.filePath(QStringLiteral("missing.bin"));
    SendSession session(
        {file, writtenSource(m_dir.path(), QStringLiteral("g.bin"), QByteArray(10, 'g'))},
        receiver.device(), QStringLiteral("Sender"), shortLimits());
    QSignalSpy finished(&session, &SendSession::finished);
    QSignalSpy accepted(&session, &SendSession::accepted);
    session.start();

    if (script != Script::NothingListening) {
        QVERIFY(receiver.waitForHeader());
        if (script == Script::Decline)
            receiver.send(QByteArray(1, TransferProtocol::declineByte));
        else if (script != Script::NoAnswer)
            receiver.send(QByteArray(1, TransferProtocol::acceptByte));
        if (script == Script::CloseBeforeConfirming) {
            QVERIFY(receiver.waitForData(2058));
            receiver.close();
        }
        if (script == Script::ReportFailure)
            receiver.record(0, 10, TransferProtocol::RecordStatus::Failed);
        if (script == Script::ConfirmOutsideBatch) {
            QVERIFY(receiver.waitForData(2058));
            receiver.record(7, 2048, TransferProtocol::RecordStatus::Completed);
            receiver.record(9, 10, TransferProtocol::RecordStatus::Completed);
        }
        if (script == Script::ResetWhileStreaming) {
            QVERIFY(receiver.waitForData(1 << 20));
            receiver.abort();
        }
        if (script == Script::StopReading)
            receiver.stopReading();
    }

    QVERIFY(finished.wait());
    QCOMPARE(finished.size(), 1);
    for (const TransferItem *item : session.items()) {
        QCOMPARE(item->status(), TransferStatus::failed);
        QCOMPARE(item->errorMessage(), std::optional(message));
    }
    QCOMPARE(finished.at(0).at(0).value<SendOutcome>(), outcome);
    if (script == Script::Decline) {
        QVERIFY(receiver.data().isEmpty());
        QVERIFY(accepted.isEmpty());
    }
}

void TestSendSession::cancelMidBatch()
{
    ScriptedReceiver receiver;
    const QByteArray first(1000, '1');
    SendSession session(
        {writtenSource(m_dir.path(), QStringLiteral("1.bin"), first),
         writtenSource(m_dir.path(), QStringLiteral("2.bin"), QByteArray(16 << 20, '2')),
         writtenSource(m_dir.path(), QStringLiteral("3.bin"), QByteArray(100, '3'))},
        receiver.device(), QStringLiteral("Sender"), TransferLimits());
    QSignalSpy finished(&session, &SendSession::finished);
    session.start();
    QVERIFY(receiver.waitForHeader());
    receiver.send(QByteArray(1, TransferProtocol::acceptByte));
    // The second file is on its way; the receiver stops reading and confirms only the first.
    QVERIFY(receiver.waitForData(first.size() + 1));
    receiver.record(0, first.size(), TransferProtocol::RecordStatus::Completed);
    QTRY_COMPARE(session.items().at(0)->status(), TransferStatus::completed);
    QTRY_COMPARE(session.items().at(1)->status(), TransferStatus::inProgress);

    session.cancel();
    QVERIFY(session.isCancelled());

    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(
        statuses(session),
        (QList {TransferStatus::completed, TransferStatus::cancelled, TransferStatus::cancelled}));
    for (const TransferItem *item : session.items())
        QVERIFY(!item->errorMessage());
    QCOMPARE(finished.at(0).at(0).value<SendOutcome>(), SendOutcome::cancelled);
}

void TestSendSession::cancelBeforeStartNeverConnects()
{
    ScriptedReceiver receiver;
    SendSession session({writtenSource(m_dir.path(), QStringLiteral("c.bin"), QByteArray(5, 'c'))},
                        receiver.device(), QStringLiteral("Sender"), shortLimits());
    QSignalSpy finished(&session, &SendSession::finished);
    session.cancel();
    session.start();

    QVERIFY(finished.wait());
    QCOMPARE(statuses(session), QList {TransferStatus::cancelled});
    QCOMPARE(finished.at(0).at(0).value<SendOutcome>(), SendOutcome::cancelled);
    QVERIFY(!receiver.hasConnection());
}

void TestSendSession::progressRecordsAreBounded()
{
    ScriptedReceiver receiver;
    SendSession session(
        {writtenSource(m_dir.path(), QStringLiteral("p.bin"), QByteArray(100, 'p'))},
        receiver.device(), QStringLiteral("Sender"), TransferLimits());
    QSignalSpy changed(&session, &SendSession::itemsChanged);
    session.start();
    QVERIFY(receiver.waitForHeader());
    receiver.send(QByteArray(1, TransferProtocol::acceptByte));
    QVERIFY(receiver.waitForData(100));
    changed.clear();

    receiver.record(0, 1 << 20, TransferProtocol::RecordStatus::Progress);
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(session.items().at(0)->bytesTransferred(), 100);
    QCOMPARE(session.items().at(0)->status(), TransferStatus::inProgress);

    receiver.record(0, 60, TransferProtocol::RecordStatus::Progress);
    QTRY_COMPARE(session.items().at(0)->bytesTransferred(), 60);

    // A record for a file outside the batch breaks the protocol: the send ends there.
    QSignalSpy finished(&session, &SendSession::finished);
    receiver.record(7, 50, TransferProtocol::RecordStatus::Progress);
    QVERIFY(finished.wait());
    QCOMPARE(session.items().size(), 1);
    QCOMPARE(session.items().at(0)->status(), TransferStatus::failed);
    QCOMPARE(session.items().at(0)->bytesTransferred(), 60);
}

QTEST_GUILESS_MAIN(TestSendSession)
#include "tst_sendsession.moc"
