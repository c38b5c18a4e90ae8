// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/clirunner.h"
#include "support/networkguard.h"
#include "support/rawsender.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// A receiver and senders as real processes on loopback, each with its own home.
class TestReceivePrompt : public QObject
{
    Q_OBJECT

private:
    CliRunner m_receiver;
    CliRunner m_sender;
    // Holds both the files to send and the save folders, and lives as long as the test object.
    QTemporaryDir m_dir;
    // The file most tests send. Its content is "hello", and the "5 B" expected in the prompt comes
    // from that length.
    QString m_file;

    std::unique_ptr<QProcess> startReceiver(const QStringList &extra, quint16 port,
                                            const QStringList &wrapper = {})
    {
        return m_receiver.startReceiving(
            QStringList {QStringLiteral("--port"), QString::number(port), QStringLiteral("--name"),
                         QStringLiteral("Receiver")}
                + extra,
            wrapper);
    }

    // The command stays first and the path last: tests that send something else replace last(),
    // and one inserts an option at index 1.
    QStringList sendArguments(quint16 port) const
    {
        return {QStringLiteral("send"),
                QStringLiteral("--to"),
                QStringLiteral("127.0.0.1:%1").arg(port),
                QStringLiteral("--name"),
                QStringLiteral("Sender"),
                m_file};
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp()) {
            QSKIP("starts discovery: run inside a network namespace (scripts/test)");
        }
        QVERIFY(m_receiver.isValid() && m_sender.isValid() && m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("hello.txt"));
        QVERIFY(writeFile(m_file, "hello"));
    }

    void answer_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("y") << QByteArray("y\n") << true;
        QTest::newRow("yes") << QByteArray("yes\n") << true;
        // Spaces, the carriage return and the mixed case all have to be dropped before the answer
        // is compared.
        QTest::newRow("any case, trimmed") << QByteArray("  YeS \r\n") << true;
        // Without a line break, only the closing of the input marks the end of this answer.
        QTest::newRow("last line without line break") << QByteArray("Y") << true;
        QTest::newRow("no") << QByteArray("no\n") << false;
        // The whole line has to match; starting with "yes" is not enough.
        QTest::newRow("almost yes") << QByteArray("yess\n") << false;
        QTest::newRow("empty line") << QByteArray("\n") << false;
        // Nothing is written at all, and the closed input alone must count as a no.
        QTest::newRow("end of input") << QByteArray() << false;
    }

    void answer()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, accepted);
        // The row's name is part of the folder's name, so a file accepted in one row cannot upset
        // the check for an empty folder in another.
        const QString out = m_dir.filePath(
            QStringLiteral("out-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        const quint16 port = CliRunner::freePort();
        const auto receiver =
            startReceiver({QStringLiteral("--once"), QStringLiteral("--dir"), out}, port);
        QVERIFY(receiver);
        // Written out now: while the test waits for the sender, nothing else flushes it.
        receiver->write(input);
        receiver->waitForBytesWritten(5000);
        // Gives the receiver an end of input after the answer, which the rows without a line break
        // depend on.
        receiver->closeWriteChannel();

        // Blocks until the sender has ended. That works because the answer is already waiting in
        // the receiver's input.
        const CliRunner::Ended sent = m_sender.run(sendArguments(port));
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QVERIFY2(received.out.contains(
                     "Request from Sender: 1 file(s), 5 B\n  hello.txt  5 B\nAccept? [y/N] "),
                 received.out.constData());
        // Declining is not a success for either side: both end with 1.
        QCOMPARE(received.exitCode, accepted ? 0 : 1);
        QCOMPARE(sent.exitCode, accepted ? 0 : 1);
        if (accepted) {
            QFile copy(out + QStringLiteral("/hello.txt"));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), QByteArray("hello"));
        } else {
            QVERIFY2(sent.err.contains("Receiver declined the request."), sent.err.constData());
            QVERIFY(QDir(out).isEmpty());
        }
    }

    // A sender's name and a file's name, and the receiver's own name, hold "%1"-style markers:
    // every line that shows them shows them as written. The sender stops half-way for longer
    // than the two seconds between progress lines, so that the running file's line is printed
    // too.
    void peerTextIsShownAsWritten()
    {
        const QString out = m_dir.filePath(QStringLiteral("out-markers"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver({QStringLiteral("--once"), QStringLiteral("--yes"),
                                             QStringLiteral("--dir"), out, QStringLiteral("--name"),
                                             QStringLiteral("%3 %2")},
                                            port);
        QVERIFY(receiver);
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket->waitForConnected(5000));
        RawSender sender(std::move(socket));
        sender.sendHeader(QStringLiteral("%2%3%4"), {{QStringLiteral("%1%2.txt"), 10}});
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), std::optional<char>(1), 10000);
        sender.send("12345");
        QVERIFY(CliRunner::waitForError(*receiver, " left\n", 10000));
        sender.send("67890");
        QTRY_VERIFY_WITH_TIMEOUT(!sender.counts(1).isEmpty(), 10000);
        sender.close();
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(received.exitCode, 0);

        const QByteArray said = received.out + received.err;
        for (const QByteArray &line :
             {"Waiting for files as \"%3 %2\" on 127.0.0.1:" + QByteArray::number(port) + ". ",
              QByteArray("Request from %2%3%4: 1 file(s), 10 B\n"),
              QByteArray("\n  %1%2.txt  10 B\n"), QByteArray("\n%1%2.txt: 50% of 10 B, "),
              QByteArray("\n%1%2.txt (10 B): saved as " + out.toUtf8() + "/%1%2.txt\n"),
              QByteArray(" from \"%2%3%4\".\n")})
            QVERIFY2(said.contains(line), said.constData());
    }

    // A batch with folders says how many it makes, and lists each file with its folders.
    void requestCountsItsFolders()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("album/2024")));
        for (const QString &name :
             {QStringLiteral("album/a.txt"), QStringLiteral("album/2024/a.txt")}) {
            QVERIFY(writeFile(m_dir.filePath(name), "12"));
        }
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver({QStringLiteral("--once"), QStringLiteral("--dir"),
                                             m_dir.filePath(QStringLiteral("foldered"))},
                                            port);
        QVERIFY(receiver);
        receiver->write("n\n");
        receiver->waitForBytesWritten(5000);
        receiver->closeWriteChannel();

        QStringList arguments = sendArguments(port);
        arguments.last() = m_dir.filePath(QStringLiteral("album"));
        arguments.insert(1, QStringLiteral("--keep-folders"));
        m_sender.run(arguments);
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QVERIFY2(received.out.contains("Request from Sender: 2 file(s) in 2 folder(s), 4 B\n"
                                       "  album/a.txt  2 B\n  album/2024/a.txt  2 B\n"),
                 received.out.constData());
    }

    // A "y" typed at the terminal while nothing was asked does not answer the next request:
    // only the line typed after the prompt does.
    void typedAheadAtTerminalIsIgnored()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // itself.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The other end of the pair cannot be opened until grantpt() and unlockpt() have
        // succeeded.
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const auto closeMaster = qScopeGuard([master] { ::close(master); });
        const QString terminal = QString::fromLocal8Bit(::ptsname(master));
        const QString out = m_dir.filePath(QStringLiteral("out-terminal"));
        const quint16 port = CliRunner::freePort();
        // The shell gets the terminal's path as $0 and the receiver's command line as "$@". Only
        // standard input comes from the terminal; output still goes through the pipes the test
        // reads. Because of exec the receiver takes the shell's place, so the process handle
        // refers to the receiver.
        const auto receiver =
            startReceiver({QStringLiteral("--once"), QStringLiteral("--dir"), out}, port,
                          {QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral(R"(exec "$@" < "$0")"), terminal});
        QVERIFY(receiver);
        QCOMPARE(::write(master, "y\n", 2), 2);
        // The terminal echoes the line once it holds it as input.
        QVERIFY(::fcntl(master, F_SETFL, O_NONBLOCK) == 0);
        QByteArray echoed;
        QVERIFY(QTest::qWaitFor([&] {
            char chunk[64];
            const ssize_t count = ::read(master, chunk, sizeof chunk);
            // With nothing to read, the non-blocking read() returns -1; this is taken as zero
            // bytes and the polling goes on.
            echoed.append(chunk, std::max<ssize_t>(count, 0));
            return echoed.contains('y');
        }));

        // Started without waiting for its end, because the test still has to type the answer while
        // the sender is held up.
        const auto sender = m_sender.start(sendArguments(port));
        // Peeking leaves the prompt in the buffer, so it is still part of the output checked at
        // the end.
        QTRY_VERIFY_WITH_TIMEOUT(
            receiver->peek(receiver->bytesAvailable()).contains("Accept? [y/N] "), 20000);
        QCOMPARE(::write(master, "n\n", 2), 2);
        const CliRunner::Ended sent = CliRunner::wait(*sender);
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        // Had the early "y" been used, the text after the prompt would say that the request was
        // accepted.
        QVERIFY2(received.out.endsWith("Accept? [y/N] Declined.\n"), received.out.constData());
        QCOMPARE(received.exitCode, 1);
        QCOMPARE(sent.exitCode, 1);
        QVERIFY(!QFile::exists(out + QStringLiteral("/hello.txt")));
    }

    // --yes never reads standard input: it stays open and silent here.
    void yesAcceptsWithoutAsking()
    {
        const QString out = m_dir.filePath(QStringLiteral("out-yes"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--once"), QStringLiteral("--yes"), QStringLiteral("--dir"), out},
            port);
        QVERIFY(receiver);
        const CliRunner::Ended sent = m_sender.run(sendArguments(port));
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(received.exitCode, 0);
        QVERIFY(!received.out.contains("Accept?"));
        QVERIFY(QFile::exists(out + QStringLiteral("/hello.txt")));
    }

    void batchThatDoesNotFit_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QByteArray>("shown");
        // Both rows end in a decline, but for different reasons: here the "n" from the input
        // answers the question, while with --yes the receiver declines without asking.
        QTest::newRow("asked") << QStringList {}
                               << QByteArray("Needs 200.0 KB, 64.0 KB free\nAccept? [y/N] ");
        QTest::newRow("--yes") << QStringList {QStringLiteral("--yes")}
                               << QByteArray("Needs 200.0 KB, 64.0 KB free\nDeclined.\n");
    }

    // The save folder is a 64 KiB file system of the receiver's own: a larger batch is shown
    // with what it needs and what is free, and --yes declines it before a byte is written.
    void batchThatDoesNotFit()
    {
        QFETCH(QStringList, extra);
        QFETCH(QByteArray, shown);
        const QString big = m_dir.filePath(QStringLiteral("big.bin"));
        QVERIFY(writeFile(big, QByteArray(200 * 1024, 'x')));
        const QString out =
            m_dir.filePath(QStringLiteral("small-%1").arg(QLatin1String(QTest::currentDataTag())));
        QVERIFY(QDir().mkpath(out));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            QStringList {QStringLiteral("--once"), QStringLiteral("--dir"), out} + extra, port,
            {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"),
             QStringLiteral("-c"),
             QStringLiteral(R"(mount -t tmpfs -o size=64k none "$0" && exec "$@")"), out});
        QVERIFY(receiver);
        receiver->write("n\n");
        receiver->waitForBytesWritten(5000);
        receiver->closeWriteChannel();

        QStringList arguments = sendArguments(port);
        arguments.last() = big;
        const CliRunner::Ended sent = m_sender.run(arguments);
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QVERIFY2(received.out.contains(shown), received.out.constData());
        QCOMPARE(received.exitCode, 1);
        QCOMPARE(sent.exitCode, 1);
        QVERIFY2(sent.err.contains("Receiver declined the request."), sent.err.constData());
    }

    // An accepted batch whose save folder cannot be made is a failure, with the reason.
    void saveFolderThatCannotBeCreatedFails()
    {
        // The parent of this path is a regular file, so creating the folder fails whatever rights
        // the user has.
        const QString out = m_file + QStringLiteral("/below-a-file");
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--once"), QStringLiteral("--yes"), QStringLiteral("--dir"), out},
            port);
        QVERIFY(receiver);
        const CliRunner::Ended sent = m_sender.run(sendArguments(port));
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(sent.exitCode, 1);
        QCOMPARE(received.exitCode, 1);
        QVERIFY2(received.err.contains("Could not create the save folder " + out.toUtf8())
                     && received.err.contains("The batch of 1 file(s) from \"Sender\" did not "
                                              "complete."),
                 received.err.constData());
        QVERIFY(!received.err.contains("Received"));
    }

    // Two requests at once are asked in turn, each answered by its own line; SIGTERM then ends
    // the receiver with 0.
    void requestsAreAskedInTurn()
    {
        const QString out = m_dir.filePath(QStringLiteral("out-two"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver({QStringLiteral("--dir"), out}, port);
        QVERIFY(receiver);
        // Both answers are written before there is any request. Input from a pipe is kept for
        // later questions, unlike lines typed ahead at a terminal. The first request asked gets
        // the "n" and the second the "y".
        receiver->write("n\ny\n");
        receiver->waitForBytesWritten(5000);
        const auto first = m_sender.start(sendArguments(port));
        const auto second = m_sender.start(sendArguments(port));
        // Either sender may be asked first, so only the sum is fixed: 0 from the accepted one plus
        // 1 from the declined one.
        const int codes = CliRunner::wait(*first).exitCode + CliRunner::wait(*second).exitCode;
        QCOMPARE(codes, 1);
        receiver->terminate();
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(received.exitStatus, QProcess::NormalExit);
        QCOMPARE(received.exitCode, 0);
        const QString text = QString::fromUtf8(received.out);
        const qsizetype declined = text.indexOf(QStringLiteral("Declined.\n"));
        // Both searches begin at the decline, so they show that a request was announced and
        // accepted after the first one was settled.
        QVERIFY2(declined > 0 && text.indexOf(QStringLiteral("Request from"), declined) > declined
                     && text.indexOf(QStringLiteral("Accepted.\n"), declined) > declined,
                 received.out.constData());
        QCOMPARE(text.count(QStringLiteral("Accept? [y/N] ")), 2);
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList {QStringLiteral("hello.txt")});
    }

    // A sender that gives up while the question is asked takes its question away; the next
    // request is asked and answered as usual.
    void senderGivingUpDropsTheQuestion()
    {
        const QString out = m_dir.filePath(QStringLiteral("out-gone"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver({QStringLiteral("--dir"), out}, port);
        QVERIFY(receiver);
        // Collects output across reads, because a text looked for may arrive in pieces and reading
        // takes it out of the process's buffer.
        QByteArray said;
        const auto waitForOutput = [&](const QByteArray &text) {
            return QTest::qWaitFor(
                [&] { return (said += receiver->readAllStandardOutput()).contains(text); }, 20000);
        };

        const auto gone = m_sender.start(sendArguments(port));
        QVERIFY2(waitForOutput("Accept? [y/N] "), said.constData());
        // kill() leaves the sender no chance to say goodbye, so the receiver has to notice the
        // loss by itself.
        gone->kill();
        QVERIFY2(waitForOutput("The sender gave up; nothing to answer.\n"), said.constData());

        // Without this, the prompt of the first request would satisfy the next wait at once.
        said.clear();
        const auto next = m_sender.start(sendArguments(port));
        QVERIFY2(waitForOutput("Accept? [y/N] "), said.constData());
        receiver->write("y\n");
        receiver->waitForBytesWritten(5000);
        QCOMPARE(CliRunner::wait(*next).exitCode, 0);
        receiver->terminate();
        // Adds what came after the last read, since the earlier output has already been taken from
        // the process.
        said += CliRunner::wait(*receiver).out;
        QVERIFY2(said.endsWith("Accept? [y/N] Accepted.\n"), said.constData());
        // One plain hello.txt shows that the abandoned request left nothing behind in the save
        // folder.
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList {QStringLiteral("hello.txt")});
    }
};

QTEST_GUILESS_MAIN(TestReceivePrompt)
#include "tst_receiveprompt.moc"
