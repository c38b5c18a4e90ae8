#include "support/clirunner.h"
#include "support/networkguard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// SIGINT and SIGTERM stop a send or a receive cleanly.
class TestInterrupt : public QObject
{
    Q_OBJECT

private:
    CliRunner m_receiver;
    CliRunner m_sender;
    QTemporaryDir m_dir;

    std::unique_ptr<QProcess> startReceiver(const QStringList &extra, quint16 port)
    {
        auto process = m_receiver.start(
            QStringList {QStringLiteral("receive"), QStringLiteral("--port"), QString::number(port)}
            + extra);
        return CliRunner::waitForError(*process, "Waiting for files") ? std::move(process)
                                                                      : nullptr;
    }

    std::unique_ptr<QProcess> startSender(quint16 port, const QString &path)
    {
        return m_sender.start({QStringLiteral("send"), QStringLiteral("--to"),
                               QStringLiteral("127.0.0.1:%1").arg(port), path});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp()) {
            QSKIP("starts discovery: run inside a network namespace (scripts/test)");
        }
        QVERIFY(m_receiver.isValid() && m_sender.isValid() && m_dir.isValid());
    }

    // The sender waits for an answer that never comes; SIGINT cancels it with a non-zero exit.
    void interruptedSendWhileWaiting()
    {
        const QString file = m_dir.filePath(QStringLiteral("small.txt"));
        QFile small(file);
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write("data");
        small.close();
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("unanswered"))}, port);
        QVERIFY(receiver);
        const auto sender = startSender(port, file);
        QTRY_VERIFY_WITH_TIMEOUT(
            receiver->peek(receiver->bytesAvailable()).contains("Accept? [y/N] "), 20000);
        QCOMPARE(::kill(sender->processId(), SIGINT), 0);
        const CliRunner::Ended sent = CliRunner::wait(*sender);
        QCOMPARE(sent.exitStatus, QProcess::NormalExit);
        QVERIFY(sent.exitCode != 0);
        QVERIFY2(sent.err.contains("cancelled"), sent.err.constData());
        receiver->terminate();
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 0);
    }

    // SIGTERM while a file is being written cancels the receive, removes the partial file and
    // exits 0; the sender reports the failure.
    void terminatedReceiveRemovesPartialFile()
    {
        // Sparse: large enough to be still running when the signal comes, cheap to make.
        const QString file = m_dir.filePath(QStringLiteral("large.bin"));
        QFile large(file);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(qint64(16) * 1024 * 1024 * 1024));
        large.close();
        const QString out = m_dir.filePath(QStringLiteral("partial"));
        const quint16 port = CliRunner::freePort();
        const auto receiver =
            startReceiver({QStringLiteral("--yes"), QStringLiteral("--dir"), out}, port);
        QVERIFY(receiver);
        const auto sender = startSender(port, file);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out + QStringLiteral("/large.bin")).size() > 0, 20000);
        receiver->terminate();
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(received.exitStatus, QProcess::NormalExit);
        QCOMPARE(received.exitCode, 0);
        QVERIFY(QDir(out).isEmpty());
        const CliRunner::Ended sent = CliRunner::wait(*sender);
        QCOMPARE(sent.exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestInterrupt)
#include "tst_interrupt.moc"
