// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferitem.h"
#include "core/services/tlshandshake.h"
#include "core/services/transportprobe.h"
#include "support/encryptingpeer.h"
#include "support/logcapture.h"
#include "support/rawsender.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The descriptors this process holds open.
qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

// A TLS client that is not a Pebblecast sender: it presents the chain given and trusts
// whatever the receiver presents.
std::unique_ptr<QSslSocket> tlsClient(const QList<QSslCertificate> &chain, const QSslKey &key)
{
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = socket->sslConfiguration();
    configuration.setProtocol(QSsl::TlsV1_3);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    socket->setSslConfiguration(configuration);
    return socket;
}

// The first flight of a real TLS 1.3 client, as a handshake flood replays it: taken from a
// client that connects to a listener which never answers.
QByteArray clientHello(const DeviceIdentity &identity)
{
    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost))
        return {};
    std::unique_ptr<QSslSocket> client = tlsClient({identity.certificate()}, identity.privateKey());
    client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), silent.serverPort());
    if (!silent.waitForNewConnection(5000))
        return {};
    std::unique_ptr<QTcpSocket> accepted(silent.nextPendingConnection());
    QByteArray hello;
    // The client writes its hello at once; it is whole once the record's length is met.
    const bool whole = QTest::qWaitFor(
        [&] {
            hello += accepted->readAll();
            return hello.size() > 5
                && hello.size() >= 5 + (quint8(hello[3]) << 8 | quint8(hello[4]));
        },
        5000);
    return whole ? hello : QByteArray();
}

} // namespace

// What a hostile network sends to an encrypting receiver: floods of handshakes that never end,
// client certificates that no sender presents. Each connection is refused before any decision,
// and everything it held is let go, while a true sender's batch goes through.
class TestHostilePeers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EncryptingPeer> m_receiver;
    std::unique_ptr<EncryptingPeer> m_sender;

    QString folder(const QString &name) const
    {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // A connection that writes opening once it is open. It is left to the event loop, which
    // the receiver's listener needs as well to take it.
    std::unique_ptr<QTcpSocket> connectionWriting(const QByteArray &opening)
    {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *raw = socket.get();
        connect(raw, &QTcpSocket::connected, raw, [raw, opening] { raw->write(opening); });
        raw->connectToHost(QHostAddress::LocalHost, m_receiver->service.listeningPort());
        return socket;
    }

    QList<TransferItem *> sendOneFile()
    {
        const QString path = m_dir->filePath(QStringLiteral("letter.txt"));
        if (!writeFile(path, "dear receiver"))
            return {};
        QSignalSpy finished(&m_sender->service, &FileTransferService::sendFinished);
        m_sender->service.sendFiles(m_receiver->self(m_receiver->service.listeningPort()),
                                    {{QStringLiteral("letter.txt"), 13, path, {}}});
        if (!finished.wait(15000))
            return {};
        return finished.first().first().value<QList<TransferItem *>>();
    }

    // The accepted connections whose first byte, or handshake, the receiver awaits.
    qsizetype waitingConnections() const
    {
        return m_receiver->service.findChildren<TransportProbe *>().size()
            + m_receiver->service.findChildren<TlsHandshake *>().size();
    }

    static bool closedByTheReceiver(QAbstractSocket &socket)
    {
        return QTest::qWaitFor(
            [&socket] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_receiver = std::make_unique<EncryptingPeer>(folder(QStringLiteral("receiver")));
        m_sender = std::make_unique<EncryptingPeer>(folder(QStringLiteral("sender")));
        QVERIFY(m_receiver->listen());
        m_sender->service.initializeForSending(m_sender->self(0));
    }

    void cleanup()
    {
        m_sender.reset();
        m_receiver.reset();
    }

    // Many connections that begin a handshake and stall, at each step where one can: a whole
    // client hello, the first bytes of a record, nothing at all. A batch sent meanwhile
    // arrives; at the limit every stalled connection is closed and nothing of it is left.
    void aHandshakeFloodLeavesOtherBatchesGoing()
    {
        // Long enough for the flood to be open all through the batch.
        m_receiver.reset();
        m_receiver = std::make_unique<EncryptingPeer>(folder(QStringLiteral("flooded")), 4s);
        QVERIFY(m_receiver->listen());
        const QByteArray hello = clientHello(m_sender->identity);
        QVERIFY(hello.startsWith('\x16'));
        const QList<QByteArray> openings {hello, QByteArray("\x16\x03\x01"), QByteArray()};
        const qsizetype descriptorsBefore = openDescriptors();
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        // In groups the listener's queue holds, each taken before the next comes: a connection
        // the system drops from a full queue would only come again seconds later.
        while (flood.size() < 150) {
            for (int i = 0; i < 30; ++i)
                flood.push_back(
                    connectionWriting(openings[qsizetype(flood.size()) % openings.size()]));
            QTRY_VERIFY(waitingConnections() >= qsizetype(flood.size()));
        }

        const QList<TransferItem *> items = sendOneFile();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->status(), TransferStatus::completed);
        QCOMPARE(m_receiver->saved(), QStringList {QStringLiteral("letter.txt")});

        for (const std::unique_ptr<QTcpSocket> &socket : flood)
            QVERIFY(closedByTheReceiver(*socket));
        QCOMPARE(m_receiver->requests.size(), 1);
        flood.clear();
        QTRY_VERIFY(!m_receiver->holdsConnections());
        QTRY_COMPARE(openDescriptors(), descriptorsBefore);
    }

    // A chain far longer than any certificate a sender presents, and a certificate whose own
    // signature does not hold.
    void aClientCertificateNoSenderPresentsIsRefused_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("spoilSignature");
        QTest::newRow("huge chain") << 1000 << false;
        QTest::newRow("broken signature") << 0 << true;
    }

    void aClientCertificateNoSenderPresentsIsRefused()
    {
        QFETCH(int, copies);
        QFETCH(bool, spoilSignature);
        // Building a client of a thousand certificates may take longer than the usual silence
        // limit before its first byte (under the sanitizers it does): the refusal looked for
        // here is the handshake's, never the silence's.
        m_receiver.reset();
        m_receiver = std::make_unique<EncryptingPeer>(folder(QStringLiteral("refusing")), 30s);
        QVERIFY(m_receiver->listen());
        const DeviceIdentity &own = m_sender->identity;
        QByteArray der = own.certificate().toDer();
        if (spoilSignature)
            der.back() = char(der.back() ^ 0x01);
        const QSslCertificate leaf(der, QSsl::Der);
        QVERIFY(!leaf.isNull());
        const QList<QSslCertificate> chain =
            QList<QSslCertificate> {leaf} + QList<QSslCertificate>(copies, own.certificate());
        std::unique_ptr<QSslSocket> client = tlsClient(chain, own.privateKey());
        // A client learns that its certificate was refused only after its side of the
        // handshake: what it sends then must never be read as a header.
        QSslSocket *tls = client.get();
        connect(tls, &QSslSocket::encrypted, tls, [tls] {
            tls->write(RawSender::header("Intruder", {{QStringLiteral("x.bin"), 4}}) + "data");
        });
        LogCapture log;
        client->connectToHostEncrypted(QStringLiteral("127.0.0.1"),
                                       m_receiver->service.listeningPort());
        QVERIFY(closedByTheReceiver(*client));
        QVERIFY(m_receiver->requests.isEmpty());
        // Refused in the handshake, and not for its silence.
        QCOMPARE(log.texts(QStringLiteral("[TcpServer] Refused a TLS connection")).size(), 1);
        QTRY_VERIFY(!m_receiver->holdsConnections());

        const QList<TransferItem *> items = sendOneFile();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->status(), TransferStatus::completed);
    }
};

QTEST_GUILESS_MAIN(TestHostilePeers)
#include "tst_hostilepeers.moc"
