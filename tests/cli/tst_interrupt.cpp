// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/clirunner.h"
#include "support/networkguard.h"
#include "support/pseudoterminal.h"
#include "support/sparsefile.h"
#include "support/writefile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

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
        return m_receiver.startReceiving(
            QStringList {QStringLiteral("--port"), QString::number(port)} + extra);
    }

    std::unique_ptr<QProcess> startSender(quint16 port, const QString &path)
    {
        return m_sender.start({QStringLiteral("send"), QStringLiteral("--to"),
                               QStringLiteral("127.0.0.1:%1").arg(port), path});
    }

    // Whether a signal sent to the process waits to be delivered.
    static bool hasPendingSignals(qint64 pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if ((line.startsWith("SigPnd:") || line.startsWith("ShdPnd:"))
                && line.sliced(7).trimmed().toULongLong(nullptr, 16) != 0) {
                return true;
            }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp()) {
            QSKIP("starts discovery: run inside a network namespace (scripts/test)");
        }
        QVERIFY(m_receiver.isValid() && m_sender.isValid() && m_dir.isValid());
    }

    void signalCodes_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }

    // The sender waits for an answer that never comes; the signal cancels it and it exits as
    // shells expect of a job that a signal stopped.
    void interruptedSendWhileWaiting_data() { signalCodes_data(); }
    void interruptedSendWhileWaiting()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        const QString file = m_dir.filePath(QStringLiteral("small.txt"));
        QVERIFY(writeFile(file, "data"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("unanswered"))}, port);
        QVERIFY(receiver);
        const auto sender = startSender(port, file);
        QTRY_VERIFY_WITH_TIMEOUT(
            receiver->peek(receiver->bytesAvailable()).contains("Accept? [y/N] "), 20000);
        QCOMPARE(::kill(sender->processId(), signalNumber), 0);
        const CliRunner::Ended sent = CliRunner::wait(*sender);
        QCOMPARE(sent.exitStatus, QProcess::NormalExit);
        QCOMPARE(sent.exitCode, exitCode);
        QVERIFY2(sent.err.contains("cancelled"), sent.err.constData());
        receiver->terminate();
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 0);
    }

    // A sender that cannot take up a signal, because what it waits on is no part of its event
    // loop, ends at the second one, as a job that a signal stopped. Here it waits to write to
    // its terminal, whose output is stopped (Ctrl-S).
    void secondSignalEndsAStuckSender()
    {
        PseudoTerminal terminal;
        QVERIFY(terminal.isValid());
        const QString file = m_dir.filePath(QStringLiteral("stuck.bin"));
        QVERIFY(makeSparseFile(file, qint64(16) << 30));
        const quint16 port = CliRunner::freePort();
        const auto receiver =
            startReceiver({QStringLiteral("--once"), QStringLiteral("--yes"),
                           QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("stuck"))},
                          port);
        QVERIFY(receiver);
        const auto sender = m_sender.start({QStringLiteral("send"), QStringLiteral("--to"),
                                            QStringLiteral("127.0.0.1:%1").arg(port), file},
                                           terminal.errorWrapper());
        QVERIFY2(
            QTest::qWaitFor([&] { return terminal.shown().contains("\r\x1b[Kstuck.bin"); }, 20000),
            terminal.shown().constData());
        // Ctrl-S, then wait until the next redraw of the progress holds the event loop.
        QVERIFY(terminal.type("\x13"));
        const QString calls = QStringLiteral("/proc/%1/syscall").arg(sender->processId());
        QVERIFY(QTest::qWaitFor(
            [&] {
                QFile status(calls);
                return status.open(QIODevice::ReadOnly)
                    && status.readAll().startsWith(QByteArray::number(SYS_write) + ' ');
            },
            5000));

        // Two signals that come before the first is delivered are one.
        QCOMPARE(::kill(sender->processId(), SIGINT), 0);
        QVERIFY(QTest::qWaitFor([&] { return !hasPendingSignals(sender->processId()); }, 5000));
        QCOMPARE(::kill(sender->processId(), SIGINT), 0);
        const CliRunner::Ended sent = CliRunner::wait(*sender, 5000);
        QCOMPARE(sent.exitStatus, QProcess::NormalExit);
        QCOMPARE(sent.exitCode, 130);
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 1);
    }

    // receive --once stopped before any batch came is a job ended by a signal.
    void interruptedReceiveOnceWhileIdle_data() { signalCodes_data(); }
    void interruptedReceiveOnceWhileIdle()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        const auto receiver = startReceiver({QStringLiteral("--once"), QStringLiteral("--dir"),
                                             m_dir.filePath(QStringLiteral("idle"))},
                                            CliRunner::freePort());
        QVERIFY(receiver);
        QCOMPARE(::kill(receiver->processId(), signalNumber), 0);
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(received.exitStatus, QProcess::NormalExit);
        QCOMPARE(received.exitCode, exitCode);
    }

    // SIGTERM while a file is being written cancels the receive and removes the partial file;
    // a receiving service ends normally, receive --once as a stopped job. The sender reports
    // the failure.
    void terminatedReceiveRemovesPartialFile_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("service") << QStringList {} << 0;
        QTest::newRow("--once") << QStringList {QStringLiteral("--once")} << 143;
    }

    void terminatedReceiveRemovesPartialFile()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        const QString file = m_dir.filePath(QStringLiteral("large.bin"));
        QVERIFY(makeSparseFile(file, qint64(16) << 30));
        const QString out = m_dir.filePath(
            QStringLiteral("partial-%1").arg(QLatin1String(QTest::currentDataTag())));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            QStringList {QStringLiteral("--yes"), QStringLiteral("--dir"), out} + extra, port);
        QVERIFY(receiver);
        const auto sender = startSender(port, file);
        QTRY_VERIFY_WITH_TIMEOUT(CliRunner::openFileSize(*receiver, out) > 0, 20000);
        receiver->terminate();
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(received.exitStatus, QProcess::NormalExit);
        QCOMPARE(received.exitCode, exitCode);
        QVERIFY(QDir(out).isEmpty());
        const CliRunner::Ended sent = CliRunner::wait(*sender);
        QCOMPARE(sent.exitCode, 1);
    }

    // A receiving service whose only batch failed on its own has saved nothing: a signal ends
    // it with 1, not as a success.
    void serviceThatSavedNothingFails()
    {
        const QString file = m_dir.filePath(QStringLiteral("small.txt"));
        QVERIFY(writeFile(file, "data"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--yes"), QStringLiteral("--dir"), file + QStringLiteral("/below")},
            port);
        QVERIFY(receiver);
        QCOMPARE(CliRunner::wait(*startSender(port, file)).exitCode, 1);
        receiver->terminate();
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(received.exitStatus, QProcess::NormalExit);
        QCOMPARE(received.exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestInterrupt)
#include "tst_interrupt.moc"
