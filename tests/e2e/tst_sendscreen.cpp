// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on the sending side of a real transfer: the whole program, started with files on
// its command line in one network namespace, finds `pebblecast receive --yes` running in another
// (joined by a veth pair), taps it, taps send and follows the batch to "Transfer Complete"; the
// files arrive byte for byte. Twice in one run of the window, as a person sends two batches.
// Then a batch the receiver declines, which the window says, and a large file cancelled midway:
// the window says who cancelled, and the receiver keeps nothing of it.

#include "support/clirunner.h"
#include "support/namespacepair.h"
#include "support/networkguard.h"
#include "support/windowprocess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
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

    static QByteArray sha256(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result().toHex();
    }

    QString writeFile(const QString &name, qint64 size)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (char &byte : block)
            byte = char(QRandomGenerator::global()->generate());
        for (qint64 left = size; left > 0; left -= block.size())
            file.write(block.constData(), std::min<qint64>(left, block.size()));
        return path;
    }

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
        window.waitForFinished(100000);
        return window.readAllStandardOutput();
    }

    static void stop(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("creates network namespaces: run inside `unshare -n` (scripts/test)");
        QVERIFY(m_receiver.isValid() && m_senderHome.isValid() && m_files.isValid());
        m_hosts = std::make_unique<NamespacePair>();
        if (!m_hosts->isValid())
            QSKIP(qPrintable(u"no network namespaces here: "_s + m_hosts->error()));
    }

    void cleanupTestCase() { m_hosts.reset(); }

    void twoBatchesInOneRun()
    {
        const QStringList paths {writeFile(u"photo.jpg"_s, 3 * 1024 * 1024 + 17),
                                 writeFile(u"notes.txt"_s, 1000)};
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
            QCOMPARE(sha256(saved.filePath(received.at(i))), sha256(m_files.filePath(sent.at(i))));
    }

    // A batch the receiver turns down ends on what happened, not on an interruption.
    void declinedSaysSo()
    {
        const QString offered = writeFile(u"offered.txt"_s, 100);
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
        const QString big = writeFile(u"big.bin"_s, 512LL * 1024 * 1024);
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
