// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/deviceidentity.h"
#include "core/utils/fingerprint.h"
#include "support/clirunner.h"
#include "support/networkguard.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

// pebblecast send and receive over TLS on loopback, where no beacon is heard: the certificate is
// named with --fingerprint, as for a receiver whose beacons do not reach the sender.
class TestEncryption : public QObject
{
    Q_OBJECT

private:
    CliRunner m_receiver;
    CliRunner m_sender;
    QTemporaryDir m_dir;
    QString m_file;

    std::unique_ptr<QProcess> startReceiver(quint16 port, const QStringList &extra = {})
    {
        return m_receiver.startReceiving(
            QStringList {QStringLiteral("--port"), QString::number(port), QStringLiteral("--name"),
                         QStringLiteral("Receiver"), QStringLiteral("--yes"),
                         QStringLiteral("--once"), QStringLiteral("--dir"), savedFolder()}
            + extra);
    }

    QString savedFolder() const { return m_dir.filePath(QStringLiteral("saved")); }

    // The fingerprint of the certificate a runner's installation made at its first start.
    static QString fingerprintOf(const CliRunner &runner)
    {
        const QList<QSslCertificate> certificates =
            QSslCertificate::fromPath(runner.home() + QStringLiteral("/.config/Pebblecast/")
                                      + DeviceIdentity::certificateFileName);
        return certificates.isEmpty() ? QString() : Fingerprint::of(certificates.first());
    }

    CliRunner::Ended send(quint16 port, const QStringList &options)
    {
        return m_sender.run(QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                                         QStringLiteral("127.0.0.1:%1").arg(port)}
                            + options + QStringList {m_file});
    }

    static QString codeIn(const QByteArray &text)
    {
        return QRegularExpression(QStringLiteral("New device · code (\\d{3} \\d{3})"))
            .match(QString::fromUtf8(text))
            .captured(1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("may start discovery: run inside a network namespace (scripts/test)");
        QVERIFY(m_receiver.isValid() && m_sender.isValid() && m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("note.txt"));
        QVERIFY(writeFile(m_file, "private words"));
        // The first start of each makes its identity.
        QCOMPARE(m_receiver.run({QStringLiteral("devices")}).exitCode, 0);
        QCOMPARE(m_sender.run({QStringLiteral("devices")}).exitCode, 0);
        QVERIFY(Fingerprint::isValid(fingerprintOf(m_receiver)));
    }

    void init() { QDir(savedFolder()).removeRecursively(); }

    // First contact shows the same code on both ends; afterwards both know each other, and the
    // device can be forgotten again.
    void aNewDeviceBecomesVerified()
    {
        const quint16 port = CliRunner::freePort();
        auto receiver = startReceiver(port);
        QVERIFY(receiver);
        const CliRunner::Ended first =
            send(port, {QStringLiteral("--fingerprint"), fingerprintOf(m_receiver)});
        const CliRunner::Ended heard = CliRunner::wait(*receiver);
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(heard.exitCode, 0);
        const QString code = codeIn(first.err);
        QVERIFY2(!code.isEmpty(), first.err.constData());
        QCOMPARE(codeIn(heard.err), code);
        QVERIFY(QFile::exists(savedFolder() + QStringLiteral("/note.txt")));

        receiver = startReceiver(port);
        QVERIFY(receiver);
        const CliRunner::Ended again =
            send(port, {QStringLiteral("--fingerprint"), fingerprintOf(m_receiver)});
        const CliRunner::Ended heardAgain = CliRunner::wait(*receiver);
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.err.contains("Verified device\n"), again.err.constData());
        QVERIFY2(heardAgain.err.contains("Verified device\n"), heardAgain.err.constData());

        // The receiver knows the sender by the name in its header, the sender the receiver by
        // the address it was given.
        const CliRunner::Ended listed = m_receiver.run({QStringLiteral("devices")});
        QCOMPARE(listed.exitCode, 0);
        QVERIFY2(listed.out.contains(QStringLiteral("  code %1  last seen ").arg(code).toUtf8())
                     && listed.out.endsWith(fingerprintOf(m_sender).toLatin1() + '\n'),
                 listed.out.constData());
        const QString name = QString::fromUtf8(listed.out.left(listed.out.indexOf("  code ")));
        QCOMPARE(
            m_receiver.run({QStringLiteral("devices"), QStringLiteral("forget"), name}).exitCode,
            0);
        const CliRunner::Ended none = m_receiver.run({QStringLiteral("devices")});
        QVERIFY(none.out.isEmpty());
        QVERIFY(none.err.contains("No devices remembered."));
        QCOMPARE(
            m_receiver.run({QStringLiteral("devices"), QStringLiteral("forget"), name}).exitCode,
            1);
        QVERIFY(m_sender.run({QStringLiteral("devices")}).out.startsWith("127.0.0.1  code "));
        QCOMPARE(m_sender
                     .run({QStringLiteral("devices"), QStringLiteral("forget"),
                           QStringLiteral("127.0.0.1")})
                     .exitCode,
                 0);
    }

    // A receiver that presents another certificate gets nothing: the send fails before the
    // header, and nothing is saved.
    void anotherCertificateGetsNothing()
    {
        const quint16 port = CliRunner::freePort();
        auto receiver = startReceiver(port);
        QVERIFY(receiver);
        const CliRunner::Ended sent =
            send(port, {QStringLiteral("--fingerprint"), QString(64, QLatin1Char('0'))});
        receiver->terminate();
        const CliRunner::Ended heard = CliRunner::wait(*receiver);
        QCOMPARE(sent.exitCode, 1);
        QVERIFY2(sent.err.contains("could not be verified"), sent.err.constData());
        QVERIFY2(!heard.err.contains("note.txt"), heard.err.constData());
        QVERIFY(!QFile::exists(savedFolder() + QStringLiteral("/note.txt")));
    }

    // receive --plain announces no certificate and takes only batches in the clear.
    void aPlainReceiverTakesOnlyPlainBatches()
    {
        const quint16 port = CliRunner::freePort();
        auto receiver = startReceiver(port, {QStringLiteral("--plain")});
        QVERIFY(receiver);
        const CliRunner::Ended encrypted =
            send(port, {QStringLiteral("--fingerprint"), fingerprintOf(m_receiver)});
        QCOMPARE(encrypted.exitCode, 1);
        const CliRunner::Ended plain = send(port, {QStringLiteral("--plain")});
        const CliRunner::Ended heard = CliRunner::wait(*receiver);
        QCOMPARE(plain.exitCode, 0);
        QVERIFY2(plain.err.contains("Not encrypted\n"), plain.err.constData());
        QVERIFY2(heard.err.contains("Not encrypted\n"), heard.err.constData());
        QCOMPARE(heard.exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestEncryption)
#include "tst_encryption.moc"
