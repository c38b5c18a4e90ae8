// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/fixtures/scriptedreceiver.h"
#include "core/services/transferheaderparser.h"
#include "core/services/transferprotocol.h"
#include "support/clirunner.h"
#include "support/nativenames.h"
#include "support/networkguard.h"
#include "support/pseudoterminal.h"
#include "support/sparsefile.h"
#include "support/writefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// pebblecast send against a real receiver, or a bare listener where the test needs to see
// whether the sender connects at all.
class TestSend : public QObject
{
    Q_OBJECT

private:
    // One runner for each side of a transfer; initTestCase() checks both before a test uses them.
    CliRunner m_receiver;
    CliRunner m_sender;
    // Holds the files to send and the output folders. What one test writes is still there for the
    // next; the whole tree goes when the test object is destroyed.
    QTemporaryDir m_dir;

    std::unique_ptr<QProcess> startReceiver(const QStringList &extra, quint16 port)
    {
        return m_receiver.startReceiving(
            QStringList {QStringLiteral("--port"), QString::number(port), QStringLiteral("--name"),
                         QStringLiteral("Receiver")}
            + extra);
    }

    // Runs the sender, its arguments given to `sh -c` as one script in which `pebblecast` is the
    // built program, against a receiver in this process; its standard error once it has ended.
    QByteArray sendBy(const QString &script)
    {
        const auto sender =
            m_sender.start({},
                           {QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("pebblecast() { \"$0\" \"$@\"; }; ") + script});
        if (!QTest::qWaitFor([&] { return sender->state() == QProcess::NotRunning; }, 30000))
            return {};
        return sender->readAllStandardError();
    }

    // Folders of files that cannot all be sent, made once: a file and a folder that nobody may
    // read, and names that are not valid UTF-8 beside a good one.
    bool makeLeftOutTrees()
    {
        const QString base = m_dir.filePath(QStringLiteral("left-out"));
        if (QFileInfo::exists(base))
            return true;
        const QByteArray named = QFile::encodeName(base) + "/named-tree/";
        return QDir().mkpath(base + QStringLiteral("/locked-tree/locked"))
            && QDir().mkpath(base + QStringLiteral("/named-tree"))
            && writeFile(base + QStringLiteral("/readable.txt"), "fine")
            && writeFile(base + QStringLiteral("/secret.bin"), "hidden")
            && writeFile(base + QStringLiteral("/locked-tree/ok.txt"), "fine")
            && writeFile(base + QStringLiteral("/locked-tree/locked/hidden.txt"), "hidden")
            && writeFile(base + QStringLiteral("/named-tree/ok.txt"), "fine")
            && createNative(named + "bad\xff.txt", false) && createNative(named + "sub\xfe", true)
            && createNative(named + "sub\xfe/inside.txt", false)
            && QFile::setPermissions(base + QStringLiteral("/secret.bin"), {})
            && QFile::setPermissions(base + QStringLiteral("/locked-tree/locked"), {});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test calls this function first, and a skip here skips every test of the class, so no
        // receiver or sender is started.
        if (!onlyLoopbackIsUp()) {
            QSKIP("may start discovery: run inside a network namespace (scripts/test)");
        }
        QVERIFY(m_receiver.isValid() && m_sender.isValid() && m_dir.isValid());
    }

    void cleanupTestCase() { QVERIFY(removeTree(m_dir.path())); }

    // The sender says whom it waits for; both sides end with a summary line, and the receiver
    // names the file it saved, under the free name it took beside an existing one.
    void batchIsNarratedOnBothSides()
    {
        const QString file = m_dir.filePath(QStringLiteral("hello.txt"));
        QVERIFY(writeFile(file, "hello"));
        const QString out = m_dir.filePath(QStringLiteral("narrated"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QFile::copy(file, out + QStringLiteral("/hello.txt")));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--once"), QStringLiteral("--yes"), QStringLiteral("--dir"), out},
            port);
        QVERIFY(receiver);

        const CliRunner::Ended sent =
            m_sender.run({QStringLiteral("send"), QStringLiteral("--to"),
                          QStringLiteral("127.0.0.1:%1").arg(port), file});
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(received.exitCode, 0);
        const QString said = QString::fromUtf8(sent.err);
        QVERIFY2(said.contains(QStringLiteral("Waiting for 127.0.0.1 to accept\u2026\n")),
                 sent.err.constData());
        // No speed for a time too short to measure one, which five bytes take here.
        const QString summary =
            QStringLiteral(R"(1 file, 5 B in \d+\.\d s( \(\d+(\.\d+)? [KMG]?B/s\))?)");
        QVERIFY2(said.contains(QRegularExpression(QStringLiteral("\nSent ") + summary
                                                  + QStringLiteral("\\.\n"))),
                 sent.err.constData());
        const QString heard = QString::fromUtf8(received.err);
        QVERIFY2(
            heard.contains(QStringLiteral("hello.txt (5 B): saved as %1/hello(1).txt\n").arg(out)),
            received.err.constData());
        QVERIFY2(heard.contains(QRegularExpression(QStringLiteral("\nReceived ") + summary
                                                   + QStringLiteral(" from \"[^\"]+\"\\.\n"))),
                 received.err.constData());
    }

    // Counts of a thousand and more are written in groups of three on both sides.
    void countsAreGroupedInThrees()
    {
        const QString folder = m_dir.filePath(QStringLiteral("thousand"));
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 1000; ++i)
            QVERIFY(writeFile(folder + QStringLiteral("/%1.txt").arg(i), "x"));
        const quint16 port = CliRunner::freePort();
        const auto receiver =
            startReceiver({QStringLiteral("--once"), QStringLiteral("--yes"),
                           QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("counted"))},
                          port);
        QVERIFY(receiver);
        const CliRunner::Ended sent =
            m_sender.run({QStringLiteral("send"), QStringLiteral("--to"),
                          QStringLiteral("127.0.0.1:%1").arg(port), folder});
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(received.exitCode, 0);
        QVERIFY2(sent.err.contains("Sending 1,000 file(s), 1000 B, to 127.0.0.1:"),
                 sent.err.constData());
        QVERIFY2(sent.err.contains("\nSent 1,000 files, 1000 B in "), sent.err.constData());
        QVERIFY2(received.out.contains(": 1,000 file(s), 1000 B\n"), received.out.constData());
    }

    // A send hears no receiver's capabilities, so a folder's files go with bare names and land
    // side by side; --keep-folders sends their folders, and the receiver recreates the tree.
    void keepFoldersSendsTheTree_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("saved");
        // The expected lists must be in sorted order, because the test sorts what it finds:
        // "a(1).txt" comes before "a.txt" since '(' (0x28) is below '.' (0x2E).
        QTest::newRow("bare names")
            << false << QStringList {QStringLiteral("a(1).txt"), QStringLiteral("a.txt")};
        QTest::newRow("--keep-folders")
            << true << QStringList {QStringLiteral("album/a.txt"), QStringLiteral("album/b/a.txt")};
    }

    void keepFoldersSendsTheTree()
    {
        QFETCH(bool, keep);
        QFETCH(QStringList, saved);
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("album/b"))));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("album/a.txt")), "top"));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("album/b/a.txt")), "below"));
        const QString out = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--once"), QStringLiteral("--yes"), QStringLiteral("--dir"), out},
            port);
        QVERIFY(receiver);

        QStringList arguments {QStringLiteral("send"), QStringLiteral("--to"),
                               QStringLiteral("127.0.0.1:%1").arg(port),
                               m_dir.filePath(QStringLiteral("album"))};
        if (keep)
            arguments.insert(1, QStringLiteral("--keep-folders"));
        const CliRunner::Ended sent = m_sender.run(arguments);
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 0);
        QStringList found;
        QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(out).relativeFilePath(it.next());
        found.sort();
        QCOMPARE(found, saved);
    }

    // A send announces nothing and accepts nothing: even its verbose log shows no discovery
    // and no listener.
    void sendListensNowhere()
    {
        const QString file = m_dir.filePath(QStringLiteral("quiet.txt"));
        QVERIFY(writeFile(file, "quiet"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver({QStringLiteral("--once"), QStringLiteral("--yes"),
                                             QStringLiteral("--dir"),
                                             m_dir.filePath(QStringLiteral("listens-nowhere"))},
                                            port);
        QVERIFY(receiver);
        const CliRunner::Ended sent =
            m_sender.run({QStringLiteral("send"), QStringLiteral("-v"), QStringLiteral("--to"),
                          QStringLiteral("127.0.0.1:%1").arg(port), file});
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 0);
        QVERIFY2(sent.err.contains("[IP] ") && !sent.err.contains("[Discovery]")
                     && !sent.err.contains("[TcpServer]"),
                 sent.err.constData());
    }

    // --quiet leaves a successful send silent and still reports a failed one.
    void quietPrintsErrorsOnly()
    {
        const QString file = m_dir.filePath(QStringLiteral("hush.txt"));
        QVERIFY(writeFile(file, "hush"));
        const quint16 port = CliRunner::freePort();
        const auto receiver =
            startReceiver({QStringLiteral("--once"), QStringLiteral("--yes"),
                           QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("hushed"))},
                          port);
        QVERIFY(receiver);
        const QStringList quietSend {QStringLiteral("send"), QStringLiteral("-q"),
                                     QStringLiteral("--to")};
        const CliRunner::Ended sent =
            m_sender.run(quietSend + QStringList {QStringLiteral("127.0.0.1:%1").arg(port), file});
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 0);
        QCOMPARE(sent.err, QByteArray());
        QCOMPARE(sent.out, QByteArray());

        const CliRunner::Ended refused = m_sender.run(
            quietSend
            + QStringList {QStringLiteral("127.0.0.1:%1").arg(CliRunner::freePort()), file});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("hush.txt (4 B): failed: ")
                     && refused.err.contains("pebblecast: 1 of 1 file(s) were not sent.\n")
                     && !refused.err.contains("Sending"),
                 refused.err.constData());
    }

    // A batch that does not go ends with one line that says why: the receiver declined, or it
    // did not answer within the sender's wait (here shortened); the wait's running out is told
    // once, not also as the engine's own error line.
    void aBatchThatDoesNotGoSaysWhy_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("why");
        QTest::newRow("declined") << true << QStringLiteral("127.0.0.1 declined the request");
        QTest::newRow("not answered")
            << false << QStringLiteral("127.0.0.1 did not answer in time");
    }

    void aBatchThatDoesNotGoSaysWhy()
    {
        QFETCH(bool, answered);
        QFETCH(QString, why);
        const QString file = m_dir.filePath(QStringLiteral("offer.txt"));
        QVERIFY(writeFile(file, "offer"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("offered"))}, port);
        QVERIFY(receiver);
        // The end of its input declines what it is asked; open, it never answers.
        if (answered)
            receiver->closeWriteChannel();

        const CliRunner::Ended sent =
            m_sender.run({QStringLiteral("send"), QStringLiteral("--to"),
                          QStringLiteral("127.0.0.1:%1").arg(port), file},
                         {}, {QStringLiteral("env"), QStringLiteral("PEBBLECAST_TIMEOUT_MS=500")});
        receiver->kill();
        CliRunner::wait(*receiver);
        QCOMPARE(sent.exitCode, 1);
        QVERIFY2(sent.err.endsWith((QStringLiteral("pebblecast: ") + why
                                    + QStringLiteral("; 1 of 1 file(s) were not sent.\n"))
                                       .toUtf8()),
                 sent.err.constData());
        QVERIFY2(!sent.err.contains("Send error"), sent.err.constData());
    }

    // On a terminal of 60 columns every redraw of the bar stays within 59, so that none wraps,
    // and a note printed while the bar is up (Ctrl-C's) starts a line of its own.
    void progressFitsTheTerminal()
    {
        PseudoTerminal terminal;
        QVERIFY(terminal.isValid() && terminal.setSize(24, 60));
        // The send is stopped half-way.
        const QString file = m_dir.filePath(QStringLiteral("a-long-name-for-a-large-file.bin"));
        QVERIFY(makeSparseFile(file, qint64(16) << 30));
        const quint16 port = CliRunner::freePort();
        const auto receiver =
            startReceiver({QStringLiteral("--once"), QStringLiteral("--yes"),
                           QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("progress"))},
                          port);
        QVERIFY(receiver);
        const auto sender = m_sender.start({QStringLiteral("send"), QStringLiteral("--to"),
                                            QStringLiteral("127.0.0.1:%1").arg(port), file},
                                           terminal.errorWrapper());
        QVERIFY2(
            QTest::qWaitFor([&] { return terminal.shown().count("\r\x1b[Ka-long") >= 3; }, 20000),
            terminal.shown().constData());
        QCOMPARE(::kill(sender->processId(), SIGINT), 0);
        QCOMPARE(CliRunner::wait(*sender).exitCode, 130);
        const QByteArray shown = terminal.shown();
        CliRunner::wait(*receiver);

        const QString text = QString::fromUtf8(shown).remove(QStringLiteral("\x1b[K"));
        static const QRegularExpression breaks(QStringLiteral("[\r\n]"));
        // The command that sends the rest is there to be copied whole, on a line of its own.
        for (const QString &piece : text.split(breaks)) {
            if (!piece.startsWith(QStringLiteral("pebblecast send ")))
                QVERIFY2(piece.size() <= 59, qPrintable(piece));
        }
        const qsizetype note = shown.indexOf("Cancelling the send...");
        QVERIFY2(note > 0 && (shown.at(note - 1) == '\n' || shown.mid(note - 4, 4) == "\r\x1b[K"),
                 shown.constData());
    }

    // --to takes a name as well as an address; a name that does not resolve ends the send
    // before anything else, with the resolver's reason.
    void hostNames()
    {
        const QString file = m_dir.filePath(QStringLiteral("named.txt"));
        QVERIFY(writeFile(file, "named"));
        const QString out = m_dir.filePath(QStringLiteral("by-name"));
        const quint16 port = CliRunner::freePort();
        const auto receiver = startReceiver(
            {QStringLiteral("--once"), QStringLiteral("--yes"), QStringLiteral("--dir"), out},
            port);
        QVERIFY(receiver);
        const CliRunner::Ended sent =
            m_sender.run({QStringLiteral("send"), QStringLiteral("--to"),
                          QStringLiteral("localhost:%1").arg(port), file});
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 0);
        QVERIFY(QFile::exists(out + QStringLiteral("/named.txt")));

        const CliRunner::Ended unknown =
            m_sender.run({QStringLiteral("send"), QStringLiteral("--to"),
                          QStringLiteral("nowhere.invalid"), file});
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY2(unknown.err.startsWith("pebblecast: cannot find nowhere.invalid: "),
                 unknown.err.constData());
    }

    // Whatever cannot be sent is named with the reason, and the send stops before it connects:
    // a file or a folder that cannot be read, a name that is not valid UTF-8. The tests run as
    // root, who reads any file: the sender runs without the capabilities that let root ignore a
    // file's mode.
    void leftOutFilesStopBeforeConnecting_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("named");
        const QString base = m_dir.filePath(QStringLiteral("left-out/"));
        QTest::newRow("unreadable file")
            << QStringList {base + QStringLiteral("readable.txt"),
                            base + QStringLiteral("secret.bin")}
            << QStringList {base + QStringLiteral("secret.bin: Permission denied")};
        QTest::newRow("unreadable folder")
            << QStringList {base + QStringLiteral("locked-tree")}
            << QStringList {base + QStringLiteral("locked-tree/locked: Permission denied")};
        const QString invalid = QStringLiteral(": Name is not valid UTF-8");
        QTest::newRow("names not valid UTF-8")
            << QStringList {base + QStringLiteral("named-tree")}
            << QStringList {base + QStringLiteral("named-tree/bad\\xFF.txt") + invalid,
                            base + QStringLiteral("named-tree/sub\\xFE") + invalid};
    }

    void leftOutFilesStopBeforeConnecting()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, named);
        QVERIFY(makeLeftOutTrees());
        QTcpServer receiver;
        QVERIFY(receiver.listen(QHostAddress::LocalHost));

        const CliRunner::Ended sent =
            m_sender.run(QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                                      QStringLiteral("127.0.0.1:%1").arg(receiver.serverPort())}
                             + given,
                         {},
                         {QStringLiteral("setpriv"),
                          QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                          QStringLiteral("--inh-caps=-dac_override,-dac_read_search")});
        QCOMPARE(sent.exitStatus, QProcess::NormalExit);
        QCOMPARE(sent.exitCode, 1);
        for (const QString &line : std::as_const(named)) {
            QVERIFY2(sent.err.contains("pebblecast: " + line.toUtf8() + '\n'),
                     sent.err.constData());
        }
        QCOMPARE(sent.err.count("pebblecast: "), named.size());
        QVERIFY(!receiver.waitForNewConnection(100));
    }

    // A listed file that another user replaces, or that is made unreadable, while the receiver
    // decides fails the send at once: a link's target is never read, a pipe holds nothing up,
    // and what the check before connecting found does not stand in for the open. The test plays
    // a receiver that accepts and confirms the file as soon as its bytes are in; the sender runs
    // without the capabilities that let root ignore a file's mode.
    void fileChangedWhileWaitingIsNotSent_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("link to a private file") << QStringLiteral("link");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        QTest::newRow("made unreadable") << QStringLiteral("unreadable");
    }

    void fileChangedWhileWaitingIsNotSent()
    {
        QFETCH(QString, replacement);
        const QString share = m_dir.filePath(QStringLiteral("replaced-") + replacement);
        QVERIFY(QDir().mkpath(share));
        const QString listed = share + QStringLiteral("/a.txt");
        QVERIFY(writeFile(listed, "public"));
        const QString secret = m_dir.filePath(QStringLiteral("private-") + replacement);
        QVERIFY(writeFile(secret, "SECRET"));
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const auto sender =
            m_sender.start({QStringLiteral("send"), QStringLiteral("--to"),
                            QStringLiteral("127.0.0.1:%1").arg(listener.serverPort()), share},
                           {QStringLiteral("setpriv"),
                            QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                            QStringLiteral("--inh-caps=-dac_override,-dac_read_search")});
        QVERIFY(CliRunner::waitForError(*sender, "to accept"));
        QVERIFY(listener.waitForNewConnection(5000));
        const std::unique_ptr<QTcpSocket> receiver(listener.nextPendingConnection());

        if (replacement == QStringLiteral("unreadable")) {
            QVERIFY(QFile::setPermissions(listed, {}));
        } else {
            QVERIFY(QFile::remove(listed));
            if (replacement == QStringLiteral("link"))
                QVERIFY(QFile::link(secret, listed));
            else
                QCOMPARE(::mkfifo(QFile::encodeName(listed).constData(), 0600), 0);
        }
        receiver->write(QByteArray(1, TransferProtocol::acceptByte));
        TransferHeaderParser header;
        QByteArray data;
        bool confirmed = false;
        const bool ended = QTest::qWaitFor(
            [&] {
                const QByteArray chunk = receiver->readAll();
                if (header.state() == TransferHeaderParser::State::Complete) {
                    data += chunk;
                } else if (header.feed(chunk) == TransferHeaderParser::State::Complete) {
                    data = header.leftover();
                }
                if (data.size() >= 6 && !confirmed) {
                    receiver->write(TransferProtocol::progressRecord(
                        0, 6, TransferProtocol::RecordStatus::Completed));
                    confirmed = true;
                }
                return sender->state() == QProcess::NotRunning;
            },
            10000);
        const CliRunner::Ended sent = CliRunner::wait(*sender, 0);
        QVERIFY2(ended, "the sender hangs");
        QCOMPARE(sent.exitCode, 1);
        QVERIFY2(data.isEmpty(), data.constData());
        QVERIFY2(sent.err.contains("a.txt"), sent.err.constData());
    }
    // A batch that the receiver cut short says the one command that sends the rest; run as it
    // is printed, in sh, it sends exactly the files that did not arrive, whatever their names
    // hold. Then --retry resends what did not arrive of the last batch, from the history.
    void sendsTheRestAgain()
    {
        ScriptedReceiver receiver;
        receiver.play(1, ScriptedReceiver::Next::Fail);
        const QStringList names {QStringLiteral("first.txt"),
                                 QStringLiteral("it's $HOME \"x\".txt"),
                                 QStringLiteral("-dash `ls`.txt")};
        QString paths;
        for (const QString &name : names) {
            QVERIFY(writeFile(m_dir.filePath(name), name.toUtf8()));
            paths += QStringLiteral(" '")
                + m_dir.filePath(name).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
        }
        const QString to =
            QStringLiteral("pebblecast send --plain --to 127.0.0.1:%1").arg(receiver.port());
        const QByteArray first = sendBy(to + QStringLiteral(" --") + paths);
        const QString rest = QString::fromUtf8(first)
                                 .section(QStringLiteral("to send the rest, run:\n"), 1)
                                 .section(u'\n', 0, 0);
        QVERIFY2(!rest.isEmpty(), first.constData());

        receiver.play(9, ScriptedReceiver::Next::Stall);
        const QByteArray second = sendBy(rest);
        QVERIFY2(second.contains("\nSent 2 files"), second.constData());
        QCOMPARE(receiver.lastBatchNames(), names.mid(1));

        receiver.play(0, ScriptedReceiver::Next::Fail);
        sendBy(to + QStringLiteral(" --") + paths);
        receiver.play(9, ScriptedReceiver::Next::Stall);
        QVERIFY(QFile::remove(m_dir.filePath(names.at(2))));
        const QByteArray gone = sendBy(to + QStringLiteral(" --retry"));
        QVERIFY2(gone.contains(": No longer there\n"), gone.constData());
        QVERIFY(writeFile(m_dir.filePath(names.at(2)), "back again"));
        const QByteArray retried = sendBy(to + QStringLiteral(" --retry"));
        QVERIFY2(retried.contains("\nSent 3 files"), retried.constData());
        QCOMPARE(receiver.lastBatchNames(), names);
        QCOMPARE(receiver.lastBatch().fileSize(2), qint64(strlen("back again")));
        const QByteArray nothing = sendBy(to + QStringLiteral(" --retry"));
        QVERIFY2(nothing.contains("nothing to send again"), nothing.constData());
    }
};

// Runs without a GUI application object, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSend)
#include "tst_send.moc"
