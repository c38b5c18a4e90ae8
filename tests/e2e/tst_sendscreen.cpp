// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on the sending side of a real transfer: the whole program, started with files on
// its command line in one network namespace, finds `pebblecast receive --yes` running in another
// (joined by a veth pair), taps it, taps send and follows the batch to "Transfer Complete"; the
// files arrive byte for byte. Twice in one run of the window, as a person sends two batches.
// Then a batch the receiver declines, which the window says, and a large file cancelled midway:
// the window says who cancelled, and the receiver keeps nothing of it.

#include "support/clirunner.h"
#include "support/filehash.h"
#include "support/namespacepair.h"
#include "support/randomfile.h"
#include "support/windowprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSendScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_receiver;
    QTemporaryDir m_senderHome;
    QTemporaryDir m_files;
    QTemporaryDir m_saved;

    std::unique_ptr<QProcess> startReceiver()
    {
        return m_receiver.start(
            {u"receive"_s, u"--yes"_s, u"--dir"_s, m_saved.path(), u"--name"_s, u"Far Receiver"_s},
            m_hosts->wrapper(0));
    }

    std::unique_ptr<QProcess> startWindow(int batches, const QString &mode,
                                          const QStringList &files)
    {
        return WindowProcess::start(*m_hosts, 1, m_senderHome.path(),
                                    QStringList {QStringLiteral(GUI_SENDER_PATH), u"60000"_s,
                                                 QString::number(batches), mode}
                                        + files);
    }

    static QByteArray finish(QProcess &window)
    {
        // QProcess buffers the output while waiting, so one read at the end returns everything the
        // window said.
        window.waitForFinished(100000);
        return window.readAllStandardOutput();
    }

    static void stop(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        // Reaps the process after a kill; if it has already ended, this returns at once.
        process.waitForFinished(5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_receiver.isValid() && m_senderHome.isValid() && m_files.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
    }

    void cleanupTestCase() { m_hosts.reset(); }

    void twoBatchesInOneRun()
    {
        const QStringList paths {m_files.filePath(u"photo.jpg"_s),
                                 m_files.filePath(u"notes.txt"_s)};
        QVERIFY(writeRandomFile(paths[0], 3 * 1024 * 1024 + 17) && writeRandomFile(paths[1], 1000));
        const auto receiver = startReceiver();
        QVERIFY(receiver->waitForStarted());
        const auto window = startWindow(2, u"send"_s, paths);
        QVERIFY(window->waitForStarted());
        const QByteArray said = finish(*window);
        stop(*receiver);
        QCOMPARE(window->exitStatus(), QProcess::NormalExit);
        QCOMPARE(window->exitCode(), 0);
        QCOMPARE(said,
                 QByteArray("Home\nSend 2 Files\nTransfer Complete\n"
                            "Home\nSend 2 Files\nTransfer Complete\nHome\n"));
    }

    void filesArriveWhole()
    {
        const QDir saved(m_saved.path());
        const QStringList sent {u"photo.jpg"_s, u"notes.txt"_s, u"photo.jpg"_s, u"notes.txt"_s};
        const QStringList received {u"photo.jpg"_s, u"notes.txt"_s, u"photo(1).jpg"_s,
                                    u"notes(1).txt"_s};
        for (int i = 0; i < sent.size(); ++i)
            QCOMPARE(sha256Hex(saved.filePath(received.at(i))),
                     sha256Hex(m_files.filePath(sent.at(i))));
    }

    // A batch the receiver turns down ends on what happened, not on an interruption.
    void declinedSaysSo()
    {
        const QString offered = m_files.filePath(u"offered.txt"_s);
        QVERIFY(writeRandomFile(offered, 100));
        const auto receiver = m_receiver.start(
            {u"receive"_s, u"--dir"_s, m_saved.path(), u"--name"_s, u"Far Receiver"_s},
            m_hosts->wrapper(0));
        QVERIFY(receiver->waitForStarted());
        // With its input at an end it declines whatever it is asked.
        receiver->closeWriteChannel();
        const auto window = startWindow(1, u"send"_s, {offered});
        QVERIFY(window->waitForStarted());
        const QByteArray said = finish(*window);
        stop(*receiver);
        QCOMPARE(window->exitCode(), 0);
        QCOMPARE(said, QByteArray("Home\nSend File\nTransfer Declined\nHome\n"));
        QVERIFY(!QFile::exists(m_saved.filePath(u"offered.txt"_s)));
    }

    void cancelMidway()
    {
        const QString big = m_files.filePath(u"big.bin"_s);
        QVERIFY(writeRandomFile(big, 512LL * 1024 * 1024));
        const auto receiver = startReceiver();
        QVERIFY(receiver->waitForStarted());
        const auto window = startWindow(1, u"cancel"_s, {big});
        QVERIFY(window->waitForStarted());
        const QByteArray said = finish(*window);
        QCOMPARE(window->exitCode(), 0);
        QCOMPARE(said, QByteArray("Home\nSend File\nCancelled\nCancelled by You\nHome\n"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(m_saved.filePath(u"big.bin"_s)), 10000);
        stop(*receiver);
        QVERIFY(!QFile::exists(m_saved.filePath(u"big.bin"_s)));
        QFile::remove(big);
    }
};

QTEST_GUILESS_MAIN(TestSendScreen)
#include "tst_sendscreen.moc"
