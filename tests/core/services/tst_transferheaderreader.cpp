// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transferheaderreader.h"
#include "core/services/transferprotocol.h"
#include "support/loopbackpair.h"

#include <QtTest>

#include <optional>

namespace {

// 46 bytes in all: 12 for the sender name and the file count, then 17 for each entry. The first 10
// bytes end halfway through the count.
const QByteArray header = TransferProtocol::buildHeader(
    QStringLiteral("Desk"), {{QStringLiteral("a.txt"), 3}, {QStringLiteral("b.bin"), 40 << 20}});

// What one reader reported.
struct ReaderResult
{
    // Set on success and on failure alike; error tells the two apart.
    bool done = false;
    QString senderName;
    QList<FileEntry> files;
    QByteArray leftover;
    std::optional<TransferError> error;
};

// Starts a reader on the pair's server end; the client end plays the sender.
std::unique_ptr<TransferHeaderReader> startReader(LoopbackPair &pair, ReaderResult &result,
                                                  std::chrono::milliseconds headerLimit)
{
    // The lambdas below hold result by reference, so callers declare it before the reader, which
    // is then destroyed first.
    TransferLimits limits;
    limits.header = headerLimit;
    auto reader = std::make_unique<TransferHeaderReader>(pair.server.get(), limits);
    QObject::connect(
        reader.get(), &TransferHeaderReader::headerRead,
        [&result](const QString &name, const FileEntryList &files, const QByteArray &leftover) {
            result = {true, name, files.toList(), leftover, std::nullopt};
        });
    QObject::connect(reader.get(), &TransferHeaderReader::failed,
                     [&result](const TransferError &error) {
                         result = {true, {}, {}, {}, error};
                     });
    // Started only once both signals are connected, so that no report can be missed.
    reader->start();
    return reader;
}

} // namespace

class TestTransferHeaderReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAHeaderArrivingByteByByte()
    {
        LoopbackPair pair = LoopbackPair::open();
        QVERIFY(pair.isValid());
        ReaderResult result;
        const auto reader = startReader(pair, result, std::chrono::seconds(30));
        for (const char byte : header) {
            // Each byte is handed to the system and the reader gets a turn before the next one;
            // otherwise the socket could send many bytes together.
            pair.client->write(&byte, 1);
            QVERIFY(pair.client->waitForBytesWritten(1000));
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(result.done);
        QVERIFY(!result.error);
        QCOMPARE(result.senderName, QStringLiteral("Desk"));
        QCOMPARE(result.files.size(), 2);
        QCOMPARE(result.files.at(1), (FileEntry {QStringLiteral("b.bin"), 40 << 20}));
    }

    // After the header the reader takes nothing more: the data waits in the bounded socket
    // buffer and in TCP, and the sender's own buffer stops draining. Once the caller reads
    // again, every byte arrives in order, starting with those that came with the header.
    void pausesAfterTheHeaderUntilTheCallerReads()
    {
        LoopbackPair pair = LoopbackPair::open();
        QVERIFY(pair.isValid());
        ReaderResult result;
        const auto reader = startReader(pair, result, std::chrono::seconds(30));
        // The test relies on 40 MiB being more than the buffers between the two ends hold. If it
        // all fitted, bytesToWrite would drop to 0 and the check below would fail.
        QByteArray data(40 << 20, Qt::Uninitialized);
        // Gives 0, 2, 4, 7, 9 and so on, repeating every 768 bytes, so data shifted by a few bytes
        // does not compare equal.
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(i * 7 / 3);
        // The five data bytes end up in leftover or stay in the server socket, depending on how
        // they arrive.
        pair.client->write(header + data.first(5));
        QTRY_VERIFY(result.done);
        QVERIFY(!result.error);
        pair.client->write(data.sliced(5));

        QTest::qWait(300);
        QVERIFY(pair.server->bytesAvailable() <= TransferProtocol::readBufferSize);
        QVERIFY(pair.client->bytesToWrite() > 0);

        // The leftover precedes whatever the socket still holds. Emptying the full buffer also
        // lets the socket take in more, without which no further readyRead would come.
        QByteArray received = result.leftover + pair.server->readAll();
        QObject::connect(pair.server.get(), &QTcpSocket::readyRead,
                         [&] { received += pair.server->readAll(); });
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), data.size(), 30000);
        QVERIFY(received == data);
    }

    // Failures come at once where the header can never complete, and at the limit otherwise;
    // the reader writes nothing and leaves the connection for its caller to close.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<TransferError::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing sent") << QByteArray() << false << 100
                                      << TransferError::Kind::Timeout << QStringLiteral("timeout");
        QTest::newRow("too little sent")
            << header.first(10) << false << 100 << TransferError::Kind::Timeout
            << QStringLiteral("timeout");
        QTest::newRow("name not UTF-8")
            << QByteArray::fromHex("00000001ff") << false << 60000
            << TransferError::Kind::UnreadableHeader
            << QStringLiteral("Unreadable transfer header: the sender name is not valid UTF-8");
        QTest::newRow("longer than the bound")
            << QByteArray::fromHex("0000000004000000") << false << 60000
            << TransferError::Kind::UnreadableHeader << QStringLiteral("longer than");
        QTest::newRow("name deeper than a name may have")
            << TransferProtocol::buildHeader(
                   QString(), {{QStringLiteral("d/").repeated(300) + QStringLiteral("f"), 1}})
            << false << 60000 << TransferError::Kind::UnreadableHeader
            << QStringLiteral("Unreadable transfer header: the name of file 0 is 301 levels deep");
        QTest::newRow("closed early")
            << header.first(10) << true << 60000 << TransferError::Kind::Disconnected
            << QStringLiteral("before the transfer header was complete");
    }

    void failures()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, closeAfter);
        QFETCH(int, limitMs);
        QFETCH(TransferError::Kind, kind);
        QFETCH(QString, text);
        LoopbackPair pair = LoopbackPair::open();
        QVERIFY(pair.isValid());
        ReaderResult result;
        const auto reader = startReader(pair, result, std::chrono::milliseconds(limitMs));
        pair.client->write(sent);
        // disconnectFromHost sends what is still queued before it closes, so the ten bytes go out
        // ahead of the close.
        if (closeAfter)
            pair.client->disconnectFromHost();

        QTRY_VERIFY(result.done);
        QVERIFY(result.error);
        QCOMPARE(result.error->kind(), kind);
        QVERIFY2(result.error->text().contains(text), qPrintable(result.error->text()));
        // Lets a reply arrive, if one was written, before the client is checked for received
        // bytes.
        QCoreApplication::processEvents();
        QCOMPARE(pair.client->bytesAvailable(), 0);
        if (!closeAfter)
            QCOMPARE(pair.server->state(), QAbstractSocket::ConnectedState);
    }
};

QTEST_GUILESS_MAIN(TestTransferHeaderReader)
#include "tst_transferheaderreader.moc"
