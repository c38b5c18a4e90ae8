// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferitem.h"
#include "support/encryptingpeer.h"
#include "support/rawsender.h"
#include "support/recordingrelay.h"
#include "support/writefile.h"

#include <QDir>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A file whose bytes are unlike anything TLS puts on the wire, so that finding a run of them
// in a capture means the file crossed in the clear.
QByteArray distinctivePattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = "PEBBLE-PLAINTEXT-"[i % 17];
    return bytes;
}

} // namespace

class TestEncryptedTransfer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EncryptingPeer> m_receiver;
    std::unique_ptr<EncryptingPeer> m_sender;
    std::unique_ptr<RecordingRelay> m_relay;
    QByteArray m_content;

    QString folder(const QString &name) const
    {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(path);
        return path;
    }

    QList<FileSource> sources()
    {
        const QString path = m_dir->filePath(QStringLiteral("photo.raw"));
        if (!writeFile(path, m_content))
            qWarning() << "could not write" << path;
        return {{QStringLiteral("photo.raw"), m_content.size(), path, {}}};
    }

    // Sends the file to the receiver through the relay, announced with the fingerprint given.
    QList<TransferItem *> send(const QString &fingerprint)
    {
        QSignalSpy finished(&m_sender->service, &FileTransferService::sendFinished);
        m_sender->service.sendFiles(
            m_receiver->self(m_relay->port()).withTlsFingerprint(fingerprint), sources());
        if (!finished.wait(15000))
            return {};
        return finished.first().first().value<QList<TransferItem *>>();
    }

    std::unique_ptr<QTcpSocket> connectedSocket(std::unique_ptr<QTcpSocket> socket)
    {
        socket->connectToHost(QHostAddress::LocalHost, m_receiver->service.listeningPort());
        return socket->waitForConnected(5000) ? std::move(socket) : nullptr;
    }

    // A TLS client that is not a Pebblecast sender: it trusts whatever the receiver presents.
    std::unique_ptr<QSslSocket> foreignTlsClient(QSsl::SslProtocol protocol,
                                                 const DeviceIdentity *identity)
    {
        auto socket = std::make_unique<QSslSocket>();
        QSslConfiguration configuration = socket->sslConfiguration();
        configuration.setProtocol(protocol);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        if (identity) {
            configuration.setLocalCertificate(identity->certificate());
            configuration.setPrivateKey(identity->privateKey());
        }
        socket->setSslConfiguration(configuration);
        return socket;
    }

    // Whether the receiver ends the connection within the time given, published no request,
    // wrote nothing and let go of everything the connection held.
    bool refusedBeforeAnyDecision(QTcpSocket &socket, std::chrono::milliseconds within)
    {
        const bool closed =
            socket.state() == QAbstractSocket::UnconnectedState
            || QTest::qWaitFor(
                [&socket] { return socket.state() == QAbstractSocket::UnconnectedState; },
                int(within.count()));
        return closed && m_receiver->requests.isEmpty() && m_receiver->saved().isEmpty()
            && QTest::qWaitFor([this] { return !m_receiver->holdsConnections(); }, 5000);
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
        m_relay = std::make_unique<RecordingRelay>(m_receiver->service.listeningPort());
        m_content = distinctivePattern(3 * 1024 * 1024 + 5);
    }

    void cleanup()
    {
        m_relay.reset();
        m_sender.reset();
        m_receiver.reset();
    }

    // The batch crosses inside TLS: what went over the wire holds no run of the file's bytes,
    // and the receiver learns which certificate the sender presented.
    void aBatchToAnEncryptingDeviceCrossesEncrypted()
    {
        const QList<TransferItem *> items = send(m_receiver->identity.fingerprint());
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->status(), TransferStatus::completed);
        QFile received(m_receiver->saveFolder() + QStringLiteral("/photo.raw"));
        QVERIFY(received.open(QIODevice::ReadOnly));
        QVERIFY(received.readAll() == m_content);

        QCOMPARE(m_relay->recorded().front(), '\x16');
        QVERIFY(!m_relay->recorded().contains(m_content.first(64)));
        QVERIFY(!m_relay->recorded().contains(QByteArrayLiteral("photo.raw")));
        QCOMPARE(m_receiver->requests.size(), 1);
        QCOMPARE(m_receiver->requests.first(), m_sender->identity.fingerprint());

        // Both ends now know each other by their certificates.
        QCOMPARE(m_sender->service.trustStore()->stateOf(QStringLiteral("Desk"),
                                                         m_receiver->identity.fingerprint()),
                 TrustStore::TrustState::verified);
        QCOMPARE(m_receiver->service.trustStore()->stateOf(QStringLiteral("Desk"),
                                                           m_sender->identity.fingerprint()),
                 TrustStore::TrustState::verified);
    }

    // A receiver that encrypts still takes a plain batch from a peer that cannot, byte for byte
    // the plain protocol, and says it came in the clear.
    void aPlainBatchStillArrivesAtAnEncryptingDevice()
    {
        const QList<TransferItem *> items = send(QString());
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->status(), TransferStatus::completed);
        QVERIFY(m_relay->recorded().startsWith(
            RawSender::header("Desk", {{QStringLiteral("photo.raw"), m_content.size()}})));
        QCOMPARE(m_receiver->requests.size(), 1);
        QVERIFY(m_receiver->requests.first().isEmpty());
        QVERIFY(m_sender->service.trustStore()->devices().isEmpty());
        QVERIFY(m_receiver->service.trustStore()->devices().isEmpty());
    }

    // With encryption turned off in the settings a device announces no certificate, refuses
    // TLS, takes plain batches and sends plain even to a device that announced one; turned on
    // again, it encrypts again, without a restart.
    void turningEncryptionOffMakesEveryBatchPlain()
    {
        QVERIFY(m_receiver->settings.setEncryptTransfers(false));
        QVERIFY(m_receiver->service.ownFingerprint().isEmpty());
        QVERIFY(m_receiver->service.selfDevice()->tlsFingerprint().isEmpty());
        const QList<TransferItem *> refused = send(m_receiver->identity.fingerprint());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first()->status(), TransferStatus::failed);
        QVERIFY(m_receiver->requests.isEmpty());

        QVERIFY(m_sender->settings.setEncryptTransfers(false));
        const QList<TransferItem *> plain = send(m_receiver->identity.fingerprint());
        QCOMPARE(plain.first()->status(), TransferStatus::completed);
        QVERIFY(m_relay->recorded().contains(
            RawSender::header("Desk", {{QStringLiteral("photo.raw"), m_content.size()}})));
        QCOMPARE(m_receiver->requests, QStringList {QString()});
        QVERIFY(m_sender->service.trustStore()->devices().isEmpty());

        QVERIFY(m_receiver->settings.setEncryptTransfers(true));
        QVERIFY(m_sender->settings.setEncryptTransfers(true));
        QCOMPARE(m_receiver->service.selfDevice()->tlsFingerprint(),
                 m_receiver->identity.fingerprint());
        const QList<TransferItem *> encrypted = send(m_receiver->identity.fingerprint());
        QCOMPARE(encrypted.first()->status(), TransferStatus::completed);
        QCOMPARE(m_receiver->requests.last(), m_sender->identity.fingerprint());
    }

    // A device at the address that presents another certificate than the announced one gets
    // no header, hence no name and no byte of any file.
    void anotherCertificateThanTheAnnouncedOneGetsNothing()
    {
        const std::optional<DeviceIdentity> other = identityIn(folder(QStringLiteral("other")));
        QVERIFY(other);
        const QList<TransferItem *> items = send(other->fingerprint());
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->status(), TransferStatus::failed);
        QCOMPARE(items.first()->errorMessage(),
                 QStringLiteral("The receiver could not be verified."));
        QVERIFY(m_receiver->requests.isEmpty());
        QVERIFY(m_receiver->saved().isEmpty());
        QVERIFY(!m_relay->recorded().contains(QByteArrayLiteral("photo.raw")));
        QVERIFY(m_sender->service.trustStore()->devices().isEmpty());
    }

    void clientsTheReceiverRefusesBeforeAnyDecision_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("withCertificate");
        QTest::newRow("no client certificate") << int(QSsl::TlsV1_3) << false;
        QTest::newRow("TLS 1.2 with a certificate") << int(QSsl::TlsV1_2) << true;
    }

    void clientsTheReceiverRefusesBeforeAnyDecision()
    {
        QFETCH(int, protocol);
        QFETCH(bool, withCertificate);
        const std::optional<DeviceIdentity> client = identityIn(folder(QStringLiteral("client")));
        QVERIFY(client);
        std::unique_ptr<QSslSocket> socket =
            foreignTlsClient(QSsl::SslProtocol(protocol), withCertificate ? &*client : nullptr);
        QSslSocket *tls = socket.get();
        // Whatever the client gets to send, the receiver reads no header from it.
        connect(tls, &QSslSocket::encrypted, tls, [tls] {
            tls->write(RawSender::header("Intruder", {{QStringLiteral("x.bin"), 4}}) + "data");
        });
        tls->connectToHostEncrypted(QStringLiteral("127.0.0.1"),
                                    m_receiver->service.listeningPort());
        QVERIFY(refusedBeforeAnyDecision(*tls, 5s));
    }

    // A record spoiled on the way, or two records delivered in the other order, after the
    // decision, fail the batch on both ends and leave no partial file.
    void aRecordSpoiledOnTheWayFailsTheBatchCleanly_data()
    {
        QTest::addColumn<bool>("reorder");
        QTest::newRow("tampered") << false;
        QTest::newRow("out of order") << true;
    }

    void aRecordSpoiledOnTheWayFailsTheBatchCleanly()
    {
        QFETCH(bool, reorder);
        constexpr qint64 midway = 2 * 1024 * 1024;
        if (reorder)
            m_relay->swapRecordsFrom(midway);
        else
            m_relay->spoilByteAt(midway);
        const QList<TransferItem *> items = send(m_receiver->identity.fingerprint());
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->status(), TransferStatus::failed);
        QVERIFY(!m_receiver->requests.isEmpty());
        QTRY_VERIFY(m_receiver->service.transfers().size() == 1
                    && m_receiver->service.transfers().first()->isFinal());
        QCOMPARE(m_receiver->service.transfers().first()->status(), TransferStatus::failed);
        QVERIFY(m_receiver->saved().isEmpty());
        QTRY_VERIFY(!m_receiver->holdsConnections());
    }

    // A sender that completes the handshake and then speaks no protocol is refused like any
    // unreadable header, and one that stalls inside the handshake, or sends nothing, is cut at
    // the header's limit.
    void aPeerThatSpeaksNoProtocolIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("handshake");
        QTest::newRow("garbage after the handshake")
            << QByteArray("\xff\xff\xff\xff garbage") << true;
        QTest::newRow("stalled handshake") << QByteArray("\x16\x03\x01\x02\x00\x01") << false;
        QTest::newRow("nothing at all") << QByteArray() << false;
    }

    void aPeerThatSpeaksNoProtocolIsCutOff()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, handshake);
        std::unique_ptr<QTcpSocket> socket;
        if (handshake) {
            auto tls = foreignTlsClient(QSsl::TlsV1_3, &m_sender->identity);
            tls->connectToHostEncrypted(QStringLiteral("127.0.0.1"),
                                        m_receiver->service.listeningPort());
            QSignalSpy encrypted(tls.get(), &QSslSocket::encrypted);
            QVERIFY(encrypted.wait(5000));
            socket = std::move(tls);
        } else {
            socket = connectedSocket(std::make_unique<QTcpSocket>());
            QVERIFY(socket);
        }
        socket->write(bytes);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(refusedBeforeAnyDecision(*socket, 5s));
        if (!handshake)
            QVERIFY2(clock.elapsed() >= EncryptingPeer::headerLimit.count() / 2,
                     qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestEncryptedTransfer)
#include "tst_encryptedtransfer.moc"
