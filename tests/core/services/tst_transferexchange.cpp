// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/sendprotocol.h"
#include "core/services/transferheaderreader.h"
#include "core/services/transferprotocol.h"
#include "core/services/transfertls.h"
#include "support/encryptingpeer.h"
#include "support/loopbackpair.h"
#include "support/writefile.h"
#include "support/writerrecorder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

QByteArray sha256(QByteArrayView data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31) ^ (i >> 9));
    return bytes;
}

// The receiving end in its smallest form: reads the header with TransferHeaderReader,
// accepts, splits the data by the declared sizes and confirms each file when it is whole.
// It keeps a hash of each file and counts any byte beyond the declared sizes.
class TestReceiver
{
public:
    explicit TestReceiver(QTcpSocket *socket)
        : m_socket(socket)
        , m_reader(socket, TransferLimits())
    {
        QObject::connect(&m_reader, &TransferHeaderReader::headerRead, &m_reader,
                         [this](const QString &, const FileEntryList &files,
                                const QByteArray &leftover) { _accept(files.toList(), leftover); });
        m_reader.start();
    }

    QList<FileEntry> files;
    QList<QByteArray> hashes;
    qint64 surplus = 0;

private:
    void _accept(const QList<FileEntry> &announced, const QByteArray &leftover)
    {
        files = announced;
        m_socket->write(QByteArray(1, TransferProtocol::acceptByte));
        _confirmWholeFiles();
        QObject::connect(m_socket, &QTcpSocket::readyRead, &m_reader,
                         [this] { _take(m_socket->readAll()); });
        _take(leftover);
        _take(m_socket->readAll());
    }

    void _take(QByteArrayView data)
    {
        while (!data.isEmpty()) {
            if (m_current == files.size()) {
                surplus += data.size();
                return;
            }
            const qsizetype slice = qMin<qint64>(data.size(), files[m_current].size - m_written);
            m_hash.addData(data.first(slice));
            m_written += slice;
            data = data.sliced(slice);
            _confirmWholeFiles();
        }
    }

    void _confirmWholeFiles()
    {
        while (m_current < files.size() && m_written == files[m_current].size) {
            hashes.append(m_hash.result());
            m_hash.reset();
            m_socket->write(TransferProtocol::progressRecord(
                quint32(m_current), m_written, TransferProtocol::RecordStatus::Completed));
            ++m_current;
            m_written = 0;
        }
    }

    QTcpSocket *m_socket;
    TransferHeaderReader m_reader;
    qsizetype m_current = 0;
    qint64 m_written = 0;
    QCryptographicHash m_hash {QCryptographicHash::Sha256};
};

// Files on disk for one test, announced with their own size unless told otherwise.
struct Batch
{
    QTemporaryDir dir;
    QList<FileSource> sources;

    void add(const QString &name, const QByteArray &content, qint64 declared = -1)
    {
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path, content));
        sources.append({name, declared < 0 ? content.size() : declared, path, {}});
    }
};

// A pair over TLS whose ends have identities of their own, kept in folders under folder.
LoopbackPair encryptedPair(const QTemporaryDir &folder)
{
    const auto identity = [&folder](const QString &name) {
        const QString path = folder.filePath(name);
        QDir().mkpath(path);
        return identityIn(path);
    };
    const std::optional<DeviceIdentity> sender = identity(QStringLiteral("sender"));
    const std::optional<DeviceIdentity> receiver = identity(QStringLiteral("receiver"));
    if (!sender || !receiver)
        return {};
    return LoopbackPair::openEncrypted(TransferTls(*sender), TransferTls(*receiver));
}

// Runs the batch from the client end of a loopback pair to a TestReceiver on its server end.
struct Exchange
{
    LoopbackPair pair = LoopbackPair::open();
    std::unique_ptr<TestReceiver> receiver;
    std::unique_ptr<SendProtocol> writer;
    WriterRecorder recorded;

    void start(const QList<FileSource> &sources)
    {
        receiver = std::make_unique<TestReceiver>(pair.server.get());
        writer = std::make_unique<SendProtocol>(
            pair.client.get(), QStringLiteral("Me"), sources, [] { return false; },
            TransferLimits());
        recorded.attach(writer.get());
        writer->start();
    }
};

} // namespace

class TestTransferExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeBatch()
    {
        const QList<QByteArray> contents {"hello", QByteArray(), pattern((1 << 20) + 3), "!"};
        Batch batch;
        batch.add(QStringLiteral("a.txt"), contents[0]);
        batch.add(QStringLiteral("empty"), contents[1]);
        batch.add(QStringLiteral("b.bin"), contents[2]);
        batch.add(QStringLiteral("é.txt"), contents[3]);
        Exchange exchange;
        QVERIFY(exchange.pair.isValid());
        exchange.start(batch.sources);

        QTRY_VERIFY(exchange.recorded.finished);
        QVERIFY2(!exchange.recorded.error, qPrintable(exchange.recorded.errorText()));
        QCOMPARE(exchange.recorded.startedFiles, (QList<int> {0, 1, 2, 3}));
        QCOMPARE(exchange.recorded.progress.size(), 4);
        for (qsizetype i = 0; i < contents.size(); ++i) {
            QCOMPARE(exchange.receiver->files.at(i),
                     (FileEntry {batch.sources.at(i).name, contents.at(i).size()}));
            QCOMPARE(exchange.receiver->hashes.at(i), sha256(contents.at(i)));
        }
        QCOMPARE(exchange.receiver->surplus, 0);
    }

    // Runs of small files go out gathered into shared blocks: every file still starts in
    // order and arrives whole, with no byte of its neighbours.
    void manySmallFilesShareBlocks()
    {
        Batch batch;
        QList<QByteArray> contents;
        QList<int> order;
        for (int i = 0; i < 300; ++i) {
            contents.append(pattern((i * 997) % 5000).right((i * 997) % 5000 - i % 7));
            batch.add(QStringLiteral("f%1").arg(i), contents.last());
            order.append(i);
        }
        Exchange exchange;
        QVERIFY(exchange.pair.isValid());
        exchange.start(batch.sources);

        QTRY_VERIFY(exchange.recorded.finished);
        QVERIFY2(!exchange.recorded.error, qPrintable(exchange.recorded.errorText()));
        QCOMPARE(exchange.recorded.startedFiles, order);
        QCOMPARE(exchange.receiver->hashes.size(), contents.size());
        for (qsizetype i = 0; i < contents.size(); ++i)
            QCOMPARE(exchange.receiver->hashes.at(i), sha256(contents.at(i)));
        QCOMPARE(exchange.receiver->surplus, 0);
    }

    // Small files are read into the blocks; large ones, where the system allows, move from the
    // file to the connection inside the kernel. Either way the declared sizes hold.
    static void sizes_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("small") << qint64(100);
        QTest::newRow("large") << qint64(3 << 20);
    }

    // A file that grew since it was announced goes out cut at its announced size.
    void grownFileSendsTheDeclaredBytes_data() { sizes_data(); }

    void grownFileSendsTheDeclaredBytes()
    {
        QFETCH(qint64, size);
        const QByteArray content = pattern(size);
        const qint64 declared = size * 3 / 5;
        Batch batch;
        batch.add(QStringLiteral("grown.log"), content, declared);
        batch.add(QStringLiteral("next.txt"), "next");
        Exchange exchange;
        QVERIFY(exchange.pair.isValid());
        exchange.start(batch.sources);

        QTRY_VERIFY(exchange.recorded.finished);
        QVERIFY2(!exchange.recorded.error, qPrintable(exchange.recorded.errorText()));
        QCOMPARE(exchange.receiver->hashes,
                 (QList<QByteArray> {sha256(content.first(declared)), sha256("next")}));
        QTest::qWait(50);
        QCOMPARE(exchange.receiver->surplus, 0);
    }

    // A file that shrank fails the send instead of shifting the next file's bytes into it.
    void shrunkFileFailsTheSend_data() { sizes_data(); }

    void shrunkFileFailsTheSend()
    {
        QFETCH(qint64, size);
        Batch batch;
        batch.add(QStringLiteral("x.bin"), pattern(size * 2 / 5), size);
        batch.add(QStringLiteral("next.txt"), "next");
        Exchange exchange;
        QVERIFY(exchange.pair.isValid());
        exchange.start(batch.sources);

        QTRY_VERIFY(exchange.recorded.finished);
        QVERIFY(exchange.recorded.error);
        QCOMPARE(exchange.recorded.error->kind(), TransferError::Kind::File);
        QCOMPARE(exchange.recorded.errorText(),
                 QStringLiteral("x.bin: file is shorter than announced"));
        QVERIFY(exchange.receiver->hashes.isEmpty());
    }

    // However large the file, the sender never queues more than the bound plus one chunk on
    // the connection: it reads the next chunk only once the queue has drained below the bound.
    // The queue is the portable path's: a file that moves inside the kernel never enters it.
    // On an encrypted connection the queue is both what waits to be encrypted and what waits,
    // encrypted, to be sent.
    void largeFileKeepsTheQueueBounded_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain") << false;
        QTest::newRow("encrypted") << true;
    }

    void largeFileKeepsTheQueueBounded()
    {
        QFETCH(bool, encrypted);
        const QByteArray previous = qgetenv("PEBBLECAST_PORTABLE_IO");
        qputenv("PEBBLECAST_PORTABLE_IO", "1");
        const auto restore = qScopeGuard([&] { qputenv("PEBBLECAST_PORTABLE_IO", previous); });
        const QByteArray content = pattern(48 << 20);
        Batch batch;
        batch.add(QStringLiteral("large.bin"), content);
        Exchange exchange;
        if (encrypted)
            exchange.pair = encryptedPair(batch.dir);
        QVERIFY(exchange.pair.isValid());
        qint64 mostQueued = 0;
        const auto sample = [&] {
            const auto *tls = qobject_cast<const QSslSocket *>(exchange.pair.client.get());
            mostQueued = qMax(mostQueued,
                              exchange.pair.client->bytesToWrite()
                                  + (tls ? tls->encryptedBytesToWrite() : 0));
        };
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, sample);
        sampler.start(0);
        exchange.start(batch.sources);
        QObject::connect(exchange.pair.client.get(), &QTcpSocket::bytesWritten, sample);

        QTRY_VERIFY_WITH_TIMEOUT(exchange.recorded.finished, 60000);
        QVERIFY2(!exchange.recorded.error, qPrintable(exchange.recorded.errorText()));
        QCOMPARE(exchange.receiver->hashes, QList<QByteArray> {sha256(content)});
        QVERIFY(mostQueued > 0);
        QVERIFY2(mostQueued <= TransferProtocol::maxUnsentBytes + TransferProtocol::sendChunkSize,
                 qPrintable(QString::number(mostQueued)));
    }
};

QTEST_GUILESS_MAIN(TestTransferExchange)
#include "tst_transferexchange.moc"
