#include "support/clirunner.h"
#include "support/networkguard.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// pebblecast send against a real receiver, or a bare listener where the test needs to see
// whether the sender connects at all.
class TestSend : public QObject
{
    Q_OBJECT

private:
    CliRunner m_sender;
    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &contents)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()
            ? path
            : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp()) {
            QSKIP("may start discovery: run inside a network namespace (scripts/test)");
        }
        QVERIFY(m_sender.isValid() && m_dir.isValid());
    }

    // A file that cannot be read is named with the reason, and the send stops before it
    // connects. The tests run as root, who reads any file: the sender runs without the
    // capabilities that let root ignore a file's mode.
    void unreadableFileStopsBeforeConnecting()
    {
        const QString readable = writeFile(QStringLiteral("readable.txt"), "fine");
        const QString secret = writeFile(QStringLiteral("secret.bin"), "hidden");
        QVERIFY(!readable.isEmpty() && !secret.isEmpty());
        QVERIFY(QFile::setPermissions(secret, {}));
        QTcpServer receiver;
        QVERIFY(receiver.listen(QHostAddress::LocalHost));

        const CliRunner::Ended sent = m_sender.run(
            {QStringLiteral("send"), QStringLiteral("--to"),
             QStringLiteral("127.0.0.1:%1").arg(receiver.serverPort()), readable, secret},
            {},
            {QStringLiteral("setpriv"),
             QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
             QStringLiteral("--inh-caps=-dac_override,-dac_read_search")});
        QCOMPARE(sent.exitStatus, QProcess::NormalExit);
        QCOMPARE(sent.exitCode, 1);
        QVERIFY2(sent.err.contains(secret.toUtf8() + ": Permission denied\n"),
                 sent.err.constData());
        QVERIFY2(!sent.err.contains("readable.txt"), sent.err.constData());
        QVERIFY(!receiver.waitForNewConnection(100));
    }
};

QTEST_GUILESS_MAIN(TestSend)
#include "tst_send.moc"
