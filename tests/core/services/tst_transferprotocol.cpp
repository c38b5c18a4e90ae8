// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transferlimits.h"
#include "core/services/transferprotocol.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <cerrno>

class TestTransferProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completionLimit_data()
    {
        QTest::addColumn<qint64>("totalBytes");
        QTest::addColumn<int>("seconds");
        // The rows fit 90 seconds plus one for each whole MiB, capped at 1800: 10 MiB gives 100,
        // and 1710 MiB just reaches the cap.
        QTest::newRow("empty batch") << qint64(0) << 90;
        QTest::newRow("just under 1 MiB") << qint64(1048575) << 90;
        QTest::newRow("10 MiB") << qint64(10485760) << 100;
        QTest::newRow("1710 MiB") << qint64(1793064960) << 1800;
        // Starting with qint64(5) keeps the product in 64 bits; in int it would overflow.
        QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << 1800;
        QTest::newRow("largest size") << std::numeric_limits<qint64>::max() << 1800;
    }

    void completionLimit()
    {
        QFETCH(qint64, totalBytes);
        QFETCH(int, seconds);
        QCOMPARE(TransferLimits().completionLimit(totalBytes), std::chrono::seconds(seconds));
    }

    void headerBytes()
    {
        const QByteArray header = TransferProtocol::buildHeader(
            QStringLiteral("Zoë"), {{QStringLiteral("a.txt"), 3}, {QString(), 0x0102030405}});
        // Lengths count UTF-8 bytes, not characters, so Zoë has length 4. The empty file name is a
        // zero length followed directly by its size.
        const QByteArray expected = QByteArray::fromHex("00000004"
                                                        "5a6fc3ab"
                                                        "00000002"
                                                        "00000005"
                                                        "612e747874"
                                                        "0000000000000003"
                                                        "00000000"
                                                        "0000000102030405");
        QCOMPARE(header.toHex(), expected.toHex());
    }

    void progressRecordBytes()
    {
        // 14 bytes: a lead byte of 10, the file index in four, the byte count in eight and the
        // status in one.
        QCOMPARE(TransferProtocol::progressRecord(0x01020304, 0x0506,
                                                  TransferProtocol::RecordStatus::Completed)
                     .toHex(),
                 QByteArray("10010203040000000000000506"
                            "01"));
    }

    // A connection refused by the peer carries the system's text and number, which the sending
    // engine's messages look for.
    void socketErrorText()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // Read before close, since a server that no longer listens reports port 0. With the port
        // closed again, connecting to it is refused.
        const quint16 port = closed.serverPort();
        closed.close();

        QTcpSocket socket;
        QSignalSpy errors(&socket, &QTcpSocket::errorOccurred);
        socket.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(errors.size(), 1);
        const TransferError error = TransferProtocol::socketError(socket);
        QCOMPARE(error.kind(), TransferError::Kind::Socket);
        QCOMPARE(error.text(), QStringLiteral("Connection refused (errno = %1)").arg(ECONNREFUSED));
    }
};

QTEST_GUILESS_MAIN(TestTransferProtocol)
#include "tst_transferprotocol.moc"
