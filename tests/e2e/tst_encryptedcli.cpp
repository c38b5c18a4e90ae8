// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/clirunner.h"
#include "support/namespacepair.h"
#include "support/packetcapture.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Whatever of a file's bytes crosses the link in the clear shows as this run of text.
const QByteArray secretUnit = "PEBBLECAST-SECRET-PATTERN-";

QByteArray secretContent()
{
    return secretUnit.repeated(40000);
}

} // namespace

// pebblecast send and receive between two hosts of a private network, as a person uses them:
// the sender hears the receiver's beacon and encrypts to its certificate, and a capture of the
// link holds none of the file's bytes; a device that takes the remembered name afterwards
// gets no byte at all; peers that both send in the clear still work.
class TestEncryptedCli : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_sender;
    CliRunner m_receiver;
    CliRunner m_impostor;
    QTemporaryDir m_dir;
    QString m_file;

    QString savedFolder() const { return m_dir.filePath(QStringLiteral("saved")); }

    std::unique_ptr<QProcess> startReceiver(const CliRunner &user, const QStringList &extra = {})
    {
        return user.startReceiving(QStringList {QStringLiteral("--name"),
                                                QStringLiteral("Far Receiver"),
                                                QStringLiteral("--yes"), QStringLiteral("--once"),
                                                QStringLiteral("--dir"), savedFolder()}
                                       + extra,
                                   m_hosts->wrapper(1));
    }

    CliRunner::Ended send(const QStringList &options = {})
    {
        return m_sender.run(
            QStringList {QStringLiteral("send"), QStringLiteral("--to"), NamespacePair::address(1)}
                + options + QStringList {m_file},
            {}, m_hosts->wrapper(0));
    }

    bool arrivedWhole() const
    {
        QFile file(savedFolder() + QStringLiteral("/secret.bin"));
        return file.open(QIODevice::ReadOnly) && file.readAll() == secretContent();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sender.isValid() && m_receiver.isValid() && m_impostor.isValid());
        QVERIFY(m_dir.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
        m_file = m_dir.filePath(QStringLiteral("secret.bin"));
        QVERIFY(writeFile(m_file, secretContent()));
        // The sends listen for the beacon as long as they would for real.
        qputenv("PEBBLECAST_BEACON_WAIT_MS", "3000");
    }

    void cleanupTestCase()
    {
        qunsetenv("PEBBLECAST_BEACON_WAIT_MS");
        m_hosts.reset();
    }

    void init() { QDir(savedFolder()).removeRecursively(); }

    // The first batch to a new device: the code is shown on both ends, and the link carries no
    // byte of the file in the clear, while all of it arrives.
    void aFirstSendIsEncryptedEndToEnd()
    {
        auto receiver = startReceiver(m_receiver);
        QVERIFY(receiver);
        PacketCapture capture(m_hosts->wrapper(0), m_hosts->link(0),
                              m_dir.filePath(QStringLiteral("encrypted.pcap")),
                              QStringLiteral("tcp"));
        QVERIFY(capture.started());
        const CliRunner::Ended sent = send();
        const CliRunner::Ended heard = CliRunner::wait(*receiver);
        const QByteArray packets = capture.stop();
        QVERIFY2(sent.exitCode == 0,
                 QByteArray(sent.err + " || " + heard.err).replace('\n', " | ").constData());
        QVERIFY2(heard.exitCode == 0, QByteArray(heard.err).replace('\n', " | ").constData());
        QVERIFY2(sent.err.contains("New device · code "), sent.err.constData());
        QVERIFY2(heard.err.contains("New device · code "), heard.err.constData());
        QVERIFY(arrivedWhole());
        QVERIFY2(packets.size() > secretContent().size(),
                 qPrintable(QString::number(packets.size())));
        QVERIFY(!packets.contains(secretUnit));
        QVERIFY(!packets.contains("secret.bin"));
    }

    // A receiver that announces the remembered name with another certificate, or with none,
    // is not sent a single packet: the capture of the transfer port stays empty.
    void aDeviceUnderTheRememberedNameGetsNothing_data()
    {
        QTest::addColumn<QStringList>("receiverOptions");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("another certificate") << QStringList() << QByteArray("another certificate");
        QTest::newRow("no encryption")
            << QStringList {QStringLiteral("--plain")} << QByteArray("does not encrypt");
    }

    void aDeviceUnderTheRememberedNameGetsNothing()
    {
        QFETCH(QStringList, receiverOptions);
        QFETCH(QByteArray, reason);
        auto impostor = startReceiver(m_impostor, receiverOptions);
        QVERIFY(impostor);
        PacketCapture capture(m_hosts->wrapper(0), m_hosts->link(0),
                              m_dir.filePath(QStringLiteral("impostor.pcap")),
                              QStringLiteral("tcp port 45679"));
        QVERIFY(capture.started());
        const CliRunner::Ended sent = send();
        impostor->terminate();
        const CliRunner::Ended heard = CliRunner::wait(*impostor);
        const QByteArray packets = capture.stop();
        QVERIFY2(sent.exitCode == 1, sent.err.constData());
        QVERIFY2(sent.err.contains("This is not the Far Receiver you know")
                     && sent.err.contains(reason),
                 sent.err.constData());
        QCOMPARE(packets.size(), PacketCapture::headerBytes);
        QVERIFY(!heard.err.contains("secret.bin"));
        QVERIFY(!QFile::exists(savedFolder() + QStringLiteral("/secret.bin")));
    }

    // The true device is still reached, and verified.
    void theRememberedDeviceIsVerified()
    {
        auto receiver = startReceiver(m_receiver);
        QVERIFY(receiver);
        const CliRunner::Ended sent = send();
        const CliRunner::Ended heard = CliRunner::wait(*receiver);
        QVERIFY2(sent.exitCode == 0, sent.err.constData());
        QVERIFY2(sent.err.contains("Verified device\n"), sent.err.constData());
        QVERIFY2(heard.err.contains("Verified device\n"), heard.err.constData());
        QVERIFY(arrivedWhole());
    }

    // Peers that both send in the clear work as before; the capture then holds the file, which
    // shows that it would have found it above.
    void plainPeersStillWork()
    {
        auto receiver = startReceiver(m_impostor, {QStringLiteral("--plain")});
        QVERIFY(receiver);
        PacketCapture capture(m_hosts->wrapper(0), m_hosts->link(0),
                              m_dir.filePath(QStringLiteral("plain.pcap")), QStringLiteral("tcp"));
        QVERIFY(capture.started());
        const CliRunner::Ended sent = send({QStringLiteral("--plain")});
        const CliRunner::Ended heard = CliRunner::wait(*receiver);
        const QByteArray packets = capture.stop();
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(heard.exitCode, 0);
        QVERIFY2(sent.err.contains("Not encrypted\n"), sent.err.constData());
        QVERIFY(arrivedWhole());
        QVERIFY(packets.contains(secretUnit));
    }
};

QTEST_GUILESS_MAIN(TestEncryptedCli)
#include "tst_encryptedcli.moc"
