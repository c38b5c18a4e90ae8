// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/sendprotocol.h"
#include "core/services/transferprotocol.h"
#include "support/loopbackpair.h"
#include "support/writerrecorder.h"

#include <QBuffer>
#include <QtTest>

using Status = TransferProtocol::RecordStatus;

namespace {

QByteArray record(quint32 index, qint64 count, Status status)
{
    return TransferProtocol::progressRecord(index, count, status);
}

// The expected progress records, "index:count:done" separated by spaces.
QStringList reports(const char *joined)
{
    // Skipping empty parts makes reports("") an empty list instead of a list holding one empty
    // string, so a row can expect no progress at all.
    return QString::fromLatin1(joined).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The opener captures its own copy of the content, so the source stays usable after the caller's
// array is gone, and each call hands out a new buffer, not yet opened, owned by the caller.
FileSource bufferSource(const QString &name, const QByteArray &content)
{
    return {name, content.size(), std::nullopt, [content] {
                auto buffer = std::make_unique<QBuffer>();
                buffer->setData(content);
                return buffer;
            }};
}

// A writer on the client end of a loopback pair; the test plays the receiver on the server end
// with raw bytes, and keeps everything that reaches it.
struct WriterFixture
{
    // Members are destroyed in reverse order, so the writer goes first, while the client socket,
    // the cancel flag and the recorder it works with still exist. Keep the writer declared last.
    LoopbackPair pair = LoopbackPair::open();
    QList<FileSource> files {bufferSource(QStringLiteral("a.txt"), "abc"),
                             bufferSource(QStringLiteral("b.txt"), "def")};
    // Built from the same sender name, file names and sizes that start() gives the writer. If one
    // side changes alone, the waits for exactly this many bytes fail.
    qsizetype headerSize =
        TransferProtocol::buildHeader(QStringLiteral("Me"),
                                      {{QStringLiteral("a.txt"), 3}, {QStringLiteral("b.txt"), 3}})
            .size();
    // The writer reads this through the callback passed in start(), so a test can set it at any
    // moment and the next check sees it.
    bool cancelled = false;
    QByteArray received;
    WriterRecorder recorded;
    std::unique_ptr<SendProtocol> writer;

    // Both listeners are connected before the writer starts, so no early byte or signal is lost.
    // The callbacks capture this, so the fixture must stay where it is afterwards.
    void start(const TransferLimits &limits = {})
    {
        QObject::connect(pair.server.get(), &QTcpSocket::readyRead,
                         [this] { received += pair.server->readAll(); });
        writer = std::make_unique<SendProtocol>(
            pair.client.get(), QStringLiteral("Me"), files, [this] { return cancelled; }, limits);
        recorded.attach(writer.get());
        writer->start();
    }

    // Negative while the header is still incomplete, 0 when just the header is in, and 6 once
    // "abc" and "def" have both arrived.
    qsizetype dataReceived() const { return received.size() - headerSize; }
};

} // namespace

class TestSendProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The receiver's answers, written in one piece once the header has arrived, and how the
    // send of two 3-byte files ends.
    void answers_data()
    {
        const QByteArray accept(1, TransferProtocol::acceptByte);
        const QByteArray both = record(0, 3, Status::Completed) + record(1, 3, Status::Completed);
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<QString>("error");

        QTest::newRow("every file confirmed")
            << accept + both << false << reports("0:3:1 1:3:1") << QString();
        QTest::newRow("closed after every file was confirmed")
            << accept + both << true << reports("0:3:1 1:3:1") << QString();
        // The bytes 0, 1 and 2 come where a record should begin. They are skipped and the records
        // behind them still count, so the expected progress equals that of the first row.
        QTest::newRow("stray bytes before a record")
            << accept + QByteArray::fromHex("000102") + both << false << reports("0:3:1 1:3:1")
            << QString();
        // The count -5 is reported as 0, and the unknown status 7 is treated as plain progress,
        // giving 0:2:0 with the done flag unset.
        QTest::newRow("progress before completion, negative count as 0")
            << accept + record(0, -5, Status::Progress) + record(0, 2, Status(7)) + both << false
            << reports("0:0:0 0:2:0 0:3:1 1:3:1") << QString();
        QTest::newRow("a confirmation outside the batch")
            << accept + record(0, 3, Status::Completed) + record(9, 3, Status::Completed) << false
            << reports("0:3:1")
            << QStringLiteral("Receiver reported on file 9, which is not in the batch.");
        // Index 2 is the first one past a batch of two. The valid confirmations behind it must go
        // unreported, hence the empty progress list.
        QTest::newRow("progress outside the batch")
            << accept + record(2, 1, Status::Progress) + both << false << reports("")
            << QStringLiteral("Receiver reported on file 2, which is not in the batch.");
        // Both records are reported, but file 1 is still unconfirmed. Counting records instead of
        // distinct files would reach two here and wrongly end in success.
        QTest::newRow("a repeated confirmation counts once")
            << accept + record(0, 3, Status::Completed) + record(0, 3, Status::Completed) << true
            << reports("0:3:1 0:3:1")
            << QStringLiteral("Receiver disconnected before confirming completion.");
        QTest::newRow("closed before every file was confirmed")
            << accept + record(0, 3, Status::Completed) << true << reports("0:3:1")
            << QStringLiteral("Receiver disconnected before confirming completion.");
        // The failing record is itself reported, as 1:2:0, before the error ends the send.
        QTest::newRow("receiver failed")
            << accept + record(1, 2, Status::Failed) << false << reports("1:2:0")
            << QStringLiteral("Receiver failed while writing file data.");
    }

    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, closeAfter);
        QFETCH(QStringList, progress);
        QFETCH(QString, error);
        WriterFixture fixture;
        QVERIFY(fixture.pair.isValid());
        fixture.start();
        // An exact comparison is stable here because the writer holds back file data until it has
        // an answer. Data sent early would push the size past the header and fail the test.
        QTRY_COMPARE(fixture.received.size(), fixture.headerSize);
        fixture.pair.server->write(answer);
        if (closeAfter) {
            // Closed once the data is in, as a receiver that has it all would close.
            QTRY_COMPARE(fixture.dataReceived(), 6);
            fixture.pair.server->disconnectFromHost();
        }

        QTRY_VERIFY(fixture.recorded.finished);
        QCOMPARE(fixture.recorded.errorText(), error);
        QCOMPARE(fixture.recorded.progress, progress);
        QVERIFY(fixture.recorded.accepted);
        // Finishing, with or without an error, leaves the socket open for its owner. That can only
        // be checked in rows where the test did not close it.
        if (!closeAfter)
            QCOMPARE(fixture.pair.client->state(), QAbstractSocket::ConnectedState);
    }

    // Anything but an accept ends the send before any file is opened or sent.
    void declines_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("closeAfter");
        QTest::newRow("byte 0") << QByteArray(1, 0) << false;
        QTest::newRow("byte 7, records after it ignored")
            << QByteArray(1, 7) + record(0, 3, Status::Completed) << false;
        // Writing the empty answer sends nothing, so the writer sees only the disconnect and must
        // report it as a decline.
        QTest::newRow("closed without an answer") << QByteArray() << true;
    }

    void declines()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, closeAfter);
        WriterFixture fixture;
        QVERIFY(fixture.pair.isValid());
        fixture.start();
        QTRY_COMPARE(fixture.received.size(), fixture.headerSize);
        fixture.pair.server->write(answer);
        if (closeAfter)
            fixture.pair.server->disconnectFromHost();

        QTRY_VERIFY(fixture.recorded.finished);
        QCOMPARE(fixture.recorded.errorText(), QStringLiteral("Transfer declined by receiver"));
        QCOMPARE(fixture.recorded.error->kind(), TransferError::Kind::Declined);
        QVERIFY(!fixture.recorded.accepted);
        QVERIFY(fixture.recorded.startedFiles.isEmpty());
        QVERIFY(fixture.recorded.progress.isEmpty());
        // Arriving bytes are only collected while the event loop runs, so this pause gives wrongly
        // sent data a chance to show up before the check for 0.
        QTest::qWait(50);
        QCOMPARE(fixture.dataReceived(), 0);
    }

    // Records are handled as soon as their 14 bytes are in, several per chunk; half a record
    // waits for its other half.
    void splitAndMergedRecords()
    {
        WriterFixture fixture;
        QVERIFY(fixture.pair.isValid());
        fixture.start();
        QTRY_COMPARE(fixture.received.size(), fixture.headerSize);
        const QByteArray third = record(1, 3, Status::Completed);
        // The chunk holds 1 + 14 + 14 + 6 = 35 bytes: the answer, two whole records and the first
        // 6 bytes of the third. The other 8 bytes follow below.
        fixture.pair.server->write(QByteArray(1, TransferProtocol::acceptByte)
                                   + record(0, 1, Status::Progress)
                                   + record(0, 3, Status::Completed) + third.first(6));
        QTRY_COMPARE(fixture.recorded.progress, reports("0:1:0 0:3:1"));
        // All data being out is not the end: the writer must still wait for the confirmation of
        // file 1.
        QTRY_COMPARE(fixture.dataReceived(), 6);
        QVERIFY(!fixture.recorded.finished);

        fixture.pair.server->write(third.sliced(6));
        QTRY_VERIFY(fixture.recorded.finished);
        QCOMPARE(fixture.recorded.progress, reports("0:1:0 0:3:1 1:3:1"));
        QVERIFY(!fixture.recorded.error);
        QCOMPARE(fixture.recorded.startedFiles, (QList<int> {0, 1}));
        QCOMPARE(fixture.received.sliced(fixture.headerSize), QByteArray("abcdef"));
    }

    void timeouts_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no decision") << QByteArray();
        // File 1 is never confirmed, so the wait for completion runs out instead of the wait for a
        // decision.
        QTest::newRow("no completion")
            << QByteArray(1, TransferProtocol::acceptByte) + record(0, 3, Status::Completed);
    }

    void timeouts()
    {
        QFETCH(QByteArray, answer);
        WriterFixture fixture;
        QVERIFY(fixture.pair.isValid());
        TransferLimits limits;
        limits.decision = std::chrono::milliseconds(100);
        // Equal bounds fix the completion limit at 100 ms, far below the 5 seconds the QTRY macros
        // wait by default.
        limits.completionMinimum = std::chrono::milliseconds(100);
        limits.completionMaximum = std::chrono::milliseconds(100);
        fixture.start(limits);
        QTRY_COMPARE(fixture.received.size(), fixture.headerSize);
        fixture.pair.server->write(answer);

        QTRY_VERIFY(fixture.recorded.finished);
        QCOMPARE(fixture.recorded.error->kind(), TransferError::Kind::Timeout);
        QVERIFY2(fixture.recorded.errorText().contains(QStringLiteral("timeout")),
                 qPrintable(fixture.recorded.errorText()));
    }

    // The user's cancellation is checked before each file and before each chunk.
    void cancellation_data()
    {
        QTest::addColumn<bool>("onFileStart");
        QTest::addColumn<QList<int>>("started");
        QTest::newRow("before the first file") << false << QList<int> {};
        QTest::newRow("before the first chunk") << true << QList<int> {0};
    }

    void cancellation()
    {
        QFETCH(bool, onFileStart);
        QFETCH(QList<int>, started);
        WriterFixture fixture;
        QVERIFY(fixture.pair.isValid());
        fixture.start();
        SendProtocol *writer = fixture.writer.get();
        const auto cancel = [&fixture] {
            fixture.cancelled = true;
        };
        // The flag is set inside the signal, before the writer moves on. Set on accepted, it stops
        // the send with no file started; set on fileStarted, file 0 is listed as started but none
        // of its bytes leave.
        if (onFileStart)
            connect(writer, &SendProtocol::fileStarted, writer, cancel);
        else
            connect(writer, &SendProtocol::accepted, writer, cancel);
        QTRY_COMPARE(fixture.received.size(), fixture.headerSize);
        fixture.pair.server->write(QByteArray(1, TransferProtocol::acceptByte));

        QTRY_VERIFY(fixture.recorded.finished);
        QCOMPARE(fixture.recorded.error->kind(), TransferError::Kind::Cancelled);
        QCOMPARE(fixture.recorded.errorText(), QStringLiteral("Transfer cancelled by user."));
        QCOMPARE(fixture.recorded.startedFiles, started);
        QTest::qWait(50);
        QCOMPARE(fixture.dataReceived(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSendProtocol)
#include "tst_sendprotocol.moc"
