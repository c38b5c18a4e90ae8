// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transferheaderparser.h"
#include "core/services/transferprotocol.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Length and count fields are four bytes, most significant first: u32(2) gives 00 00 00 02.
QByteArray u32(quint32 value)
{
    const quint32 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), sizeof big);
}

// Sizes are signed and take eight bytes. i64(-1) gives eight FF bytes, which is how the negative
// size row is made.
QByteArray i64(qint64 value)
{
    const qint64 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), sizeof big);
}

// An entry takes 12 bytes plus its name, so the one named "a" is 13 bytes long.
QByteArray entry(const QByteArray &name, qint64 size)
{
    return u32(quint32(name.size())) + name + i64(size);
}

} // namespace

class TestTransferHeaderParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completesAtItsLastByte_data()
    {
        QTest::addColumn<QString>("senderName");
        QTest::addColumn<QList<FileEntry>>("files");
        QTest::newRow("no name, no files") << QString() << QList<FileEntry> {};
        QTest::newRow("no name, empty file")
            << QString() << QList<FileEntry> {{QStringLiteral("e"), 0}};
        QTest::newRow("several files") << QStringLiteral("Laptop")
                                       << QList<FileEntry> {{QStringLiteral("a.txt"), 12},
                                                            {QStringLiteral("b c.bin"), 1 << 20}};
        // U+FEFF belongs to the file name. A decoder that strips it would return é.txt and fail
        // the comparison.
        QTest::newRow("non-ASCII names, byte-order mark kept")
            << QStringLiteral("Ærø 東京") << QList<FileEntry> {{QStringLiteral("\uFEFFé.txt"), 1}};
        QTest::newRow("largest size")
            << QStringLiteral("x")
            << QList<FileEntry> {{QStringLiteral("big"), std::numeric_limits<qint64>::max()}};
    }

    // Fed one byte at a time, the header is incomplete until its very last byte.
    void completesAtItsLastByte()
    {
        QFETCH(QString, senderName);
        QFETCH(QList<FileEntry>, files);
        const QByteArray header = TransferProtocol::buildHeader(senderName, files);

        TransferHeaderParser parser;
        for (qsizetype i = 0; i + 1 < header.size(); ++i)
            QCOMPARE(parser.feed(header.sliced(i, 1)), TransferHeaderParser::State::Incomplete);
        QCOMPARE(parser.feed(header.last(1)), TransferHeaderParser::State::Complete);
        QCOMPARE(parser.headerLength(), header.size());
        QCOMPARE(parser.senderName(), senderName);
        QCOMPARE(parser.files(), files);
        QVERIFY(parser.leftover().isEmpty());
    }

    // Data that arrives with the end of the header is handed back, also when the header came
    // in pieces before it; bytes fed once the header is complete are the caller's.
    void keepsTheBytesAfterTheHeader_data()
    {
        QTest::addColumn<int>("split");
        QTest::addColumn<QByteArray>("leftover");
        // The splits count into a stream of 34 bytes, 29 of header and 5 of data, so a split at 31
        // leaves "he".
        QTest::newRow("one chunk") << 34 << QByteArray("hello");
        QTest::newRow("split inside the header") << 7 << QByteArray("hello");
        QTest::newRow("split inside the data") << 31 << QByteArray("he");
        QTest::newRow("split at the header's end") << 29 << QByteArray();
    }

    void keepsTheBytesAfterTheHeader()
    {
        QFETCH(int, split);
        QFETCH(QByteArray, leftover);
        const QByteArray header =
            TransferProtocol::buildHeader(QStringLiteral("Desk"), {{QStringLiteral("f.txt"), 5}});
        // The splits in the rows depend on this length: 4 + 4 for the sender name, 4 for the count
        // and 4 + 5 + 8 for the entry.
        QCOMPARE(header.size(), 29);
        const QByteArray stream = header + "hello";

        TransferHeaderParser parser;
        // The rest is fed only if the first piece left the header incomplete. At 29, 31 and 34 the
        // first call already completes it.
        if (parser.feed(stream.first(split)) == TransferHeaderParser::State::Incomplete)
            QCOMPARE(parser.feed(stream.sliced(split)), TransferHeaderParser::State::Complete);
        QCOMPARE(parser.state(), TransferHeaderParser::State::Complete);
        QCOMPARE(parser.headerLength(), header.size());
        QCOMPARE(parser.leftover(), leftover);
    }

    // An unreadable header is rejected as soon as the offending field is seen, without
    // waiting for the rest of the header.
    void rejectsUnreadableHeaders_data()
    {
        const qint64 bound = TransferProtocol::maxHeaderLength;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("sender name not UTF-8") << u32(2) + "\xC3\x28"
                                               << "sender name is not valid UTF-8";
        QTest::newRow("sender name cut inside a character") << u32(1) + "\xE2"
                                                            << "not valid UTF-8";
        QTest::newRow("overlong encoding") << u32(2) + "\xC0\xAF"
                                           << "not valid UTF-8";
        QTest::newRow("file name not UTF-8") << u32(0) + u32(1) + u32(1) + "\xFF"
                                             << "file name is not valid UTF-8";
        QTest::newRow("sender name longer than the bound") << u32(0xFFFFFFFF) << "longer than";
        QTest::newRow("header one byte over the bound") << u32(quint32(bound - 7)) << "longer than";
        QTest::newRow("too many files for the bound") << u32(0) + u32(6000000) << "longer than";
        QTest::newRow("one file more than a batch may hold")
            << u32(0) + u32(TransferProtocol::maxFileCount + 1)
            << "declares 1000001 files, more than the 1000000 one batch may hold";
        QTest::newRow("file name longer than the bound")
            << u32(0) + u32(1) + u32(quint32(bound)) << "longer than";
        QTest::newRow("name deeper than a name may have")
            << u32(0) + u32(2) + entry("a/b", 1) + entry(QByteArray("d/").repeated(256) + "f", 1)
            << "the name of file 1 is 257 levels deep, more than the 256 a name may have";
        QTest::newRow("negative size")
            << u32(0) + u32(2) + entry("a", -1) << "file 0 has a negative size";
        QTest::newRow("sizes past 64 bits")
            << u32(0) + u32(3) + entry("a", qint64(1) << 62) + entry("b", qint64(1) << 62)
            << "more than 64 bits";
    }

    void rejectsUnreadableHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        TransferHeaderParser parser;
        QCOMPARE(parser.feed(bytes), TransferHeaderParser::State::Invalid);
        QVERIFY2(parser.errorText().contains(reason), qPrintable(parser.errorText()));
        // Invalid is final: further bytes do not change the state.
        QCOMPARE(parser.feed("more"), TransferHeaderParser::State::Invalid);
    }

    // A header of exactly the bound is still read: the name length alone does not reject it.
    // Nor does a file count of exactly the most a batch may hold, or a name of exactly the most
    // levels a name may have.
    void acceptsAHeaderOfExactlyTheBound()
    {
        TransferHeaderParser deepName;
        const QString deepest = QStringLiteral("d/").repeated(255) + QStringLiteral("f");
        QCOMPARE(deepName.feed(TransferProtocol::buildHeader(QString(), {{deepest, 1}})),
                 TransferHeaderParser::State::Complete);
        QCOMPARE(deepName.files().first().name, deepest);

        TransferHeaderParser parser;
        QCOMPARE(parser.feed(u32(quint32(TransferProtocol::maxHeaderLength - 8))),
                 TransferHeaderParser::State::Incomplete);
        TransferHeaderParser manyFiles;
        QCOMPARE(manyFiles.feed(u32(0) + u32(TransferProtocol::maxFileCount)),
                 TransferHeaderParser::State::Incomplete);
    }
};

QTEST_GUILESS_MAIN(TestTransferHeaderParser)
#include "tst_transferheaderparser.moc"
