// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on the receiving side of a real transfer: `pebblecast send` on one host reaches
// the whole program on another (two network namespaces joined by a veth pair), the request
// dialog comes up, the user accepts, the receive screen ends on "Transfer Complete" and the
// files in the save folder are the ones sent, byte for byte. Then five batches in one run of the
// window, the way a person receives them: Done after each, back on the home screen, the next.
// And two fast batches of many small files, followed frame by frame: from the first frame after
// Accept the receive screen alone is drawn, counting the files as they arrive.

#include "support/clirunner.h"
#include "support/filehash.h"
#include "support/namespacepair.h"
#include "support/randomfile.h"
#include "support/windowprocess.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestReceiveScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_sender;
    QTemporaryDir m_receiverHome;
    QTemporaryDir m_files;

    std::unique_ptr<QProcess> startWindow(int batches = 1)
    {
        return startDriver(QStringList {QStringLiteral(GUI_RECEIVER_PATH), QStringLiteral("60000"),
                                        QString::number(batches)});
    }

    std::unique_ptr<QProcess> startDriver(const QStringList &driver)
    {
        return WindowProcess::start(*m_hosts, 1, m_receiverHome.path(), driver);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sender.isValid() && m_receiverHome.isValid() && m_files.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
    }

    void cleanupTestCase() { m_hosts.reset(); }

    void acceptedFilesArriveWhole()
    {
        const QList<QPair<QString, qint64>> files {
            {QStringLiteral("photo.jpg"), 3 * 1024 * 1024 + 17},
            {QStringLiteral("notes.txt"), 1000},
            {QStringLiteral("empty.bin"), 0}};
        QStringList paths;
        for (const auto &[name, size] : files) {
            paths.append(m_files.filePath(name));
            QVERIFY(writeRandomFile(paths.last(), size));
        }

        const auto window = startWindow();
        QVERIFY(window->waitForStarted());
        // Requests are answered from the home screen, which follows the splash.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += window->readAllStandardOutput()).contains("Home\n"),
                                 30000);

        const CliRunner::Ended sent = m_sender.run(
            QStringList {QStringLiteral("send"), QStringLiteral("--to"), NamespacePair::address(1),
                         QStringLiteral("--name"), QStringLiteral("Far Sender")}
                + paths,
            {}, m_hosts->wrapper(0));
        QVERIFY2(sent.exitCode == 0, sent.err.constData());

        QVERIFY(window->waitForFinished(60000));
        said += window->readAllStandardOutput();
        QCOMPARE(window->exitCode(), 0);
        const QList<QByteArray> lines = said.trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QByteArray("Home"));
        QVERIFY(lines.at(1).startsWith("Accepted "));
        QCOMPARE(lines.at(2), QByteArray("Transfer Complete"));

        const QDir saved(m_receiverHome.filePath(QStringLiteral("Documents/WrenRelay/received")));
        for (int i = 0; i < files.size(); ++i) {
            const QString received = saved.filePath(files.at(i).first);
            QVERIFY2(QFile::exists(received), qPrintable(received));
            QCOMPARE(QFileInfo(received).size(), files.at(i).second);
            QCOMPARE(sha256Hex(received), sha256Hex(paths.at(i)));
        }
    }

    // A receiver that fails by itself, here on a save folder that cannot be written, shows its
    // own reason on the file's card instead of blaming the sender.
    void ownFailureIsShownOnTheCard()
    {
        const QString path = m_files.filePath(QStringLiteral("refused.bin"));
        QVERIFY(writeRandomFile(path, 1000));
        const QString saved =
            m_receiverHome.filePath(QStringLiteral("Documents/WrenRelay/received"));
        QVERIFY(QDir().mkpath(saved));
        QCOMPARE(
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("ro"), QStringLiteral("tmpfs"), saved}),
            0);
        auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {saved}); });

        const auto window = startWindow();
        QVERIFY(window->waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += window->readAllStandardOutput()).contains("Home\n"),
                                 30000);
        const CliRunner::Ended sent =
            m_sender.run(QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                                      NamespacePair::address(1), path},
                         {}, m_hosts->wrapper(0));
        QVERIFY2(sent.exitCode != 0, sent.err.constData());

        QVERIFY(window->waitForFinished(60000));
        said += window->readAllStandardOutput();
        QCOMPARE(window->exitCode(), 0);
        const QList<QByteArray> lines = said.trimmed().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(2), QByteArray("Transfer Interrupted"));
        QCOMPARE(lines.at(3),
                 (QStringLiteral("Shown error: Could not create ") + QDir::toNativeSeparators(saved)
                  + QDir::separator() + QStringLiteral("refused.bin: Read-only file system"))
                     .toUtf8());
    }

    // Each receive screen is closed with Done and the next batch comes to the home screen; the
    // window stays alive to the end and every batch arrives.
    void fiveBatchesInOneRun()
    {
        const QString path = m_files.filePath(QStringLiteral("batch.bin"));
        QVERIFY(writeRandomFile(path, 200 * 1024));
        const auto window = startWindow(5);
        QVERIFY(window->waitForStarted());
        QByteArray said;
        for (int batch = 0; batch < 5; ++batch) {
            // Home, then Accepted and the title of the batch before.
            const int homeLine = 3 * batch;
            QList<QByteArray> lines = WindowProcess::linesSaid(*window, said, homeLine + 1, 30000);
            QVERIFY2(lines.size() > homeLine && lines.at(homeLine) == "Home", said.constData());

            const CliRunner::Ended sent =
                m_sender.run(QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                                          NamespacePair::address(1), path},
                             {}, m_hosts->wrapper(0));
            QVERIFY2(sent.exitCode == 0, sent.err.constData());
            lines = WindowProcess::linesSaid(*window, said, homeLine + 3, 30000);
            QVERIFY2(lines.size() > homeLine + 2 && lines.at(homeLine + 2) == "Transfer Complete",
                     said.constData());
        }
        QVERIFY(window->waitForFinished(30000));
        said += window->readAllStandardOutput();
        QCOMPARE(window->exitStatus(), QProcess::NormalExit);
        QCOMPARE(window->exitCode(), 0);
        QVERIFY(said.endsWith("Transfer Complete\nHome\n"));

        const QDir saved(m_receiverHome.filePath(QStringLiteral("Documents/WrenRelay/received")));
        const QStringList names {QStringLiteral("batch.bin"), QStringLiteral("batch(1).bin"),
                                 QStringLiteral("batch(2).bin"), QStringLiteral("batch(3).bin"),
                                 QStringLiteral("batch(4).bin")};
        for (const QString &name : names)
            QCOMPARE(sha256Hex(saved.filePath(name)), sha256Hex(path));
    }

    // A batch of 10,000 small files on a fast link is well under way within a fraction of a
    // second. From the first frame after Accept to the end the window draws the receive screen
    // alone, fully (no dialog, no home screen, no entrance half-way), and its count goes up as
    // the files arrive: 0 of 10,000 at first, never backwards, some frames in between, all at
    // the end. Twice in one run of the window.
    void aFastBatchShowsItsScreenFromTheFirstFrame()
    {
        constexpr int fileCount = 10000;
        QTemporaryDir many;
        QVERIFY(many.isValid());
        const QByteArray content(4096, 'm');
        for (int i = 0; i < fileCount; ++i)
            QVERIFY(writeFile(many.filePath(QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0'))),
                              content));
        const QString saveFolder =
            m_receiverHome.filePath(QStringLiteral("Documents/WrenRelay/received"));
        const auto window =
            startDriver({QStringLiteral(GUI_FASTRECEIVE_PATH), QStringLiteral("120000"), saveFolder,
                         QStringLiteral("2")});
        QVERIFY(window->waitForStarted());
        const qsizetype savedBefore = QDir(saveFolder).entryList(QDir::Files).size();
        QByteArray said;
        for (int batch = 0; batch < 2; ++batch) {
            QList<QByteArray> lines =
                WindowProcess::linesSaid(*window, said, int(said.count('\n')) + 1, 30000);
            QVERIFY2(lines.last() == "Home", said.right(2000).constData());
            const qsizetype start = said.size();
            const CliRunner::Ended sent =
                m_sender.run({QStringLiteral("send"), QStringLiteral("--to"),
                              NamespacePair::address(1), many.path()},
                             {}, m_hosts->wrapper(0));
            QVERIFY2(sent.exitCode == 0, sent.err.constData());
            QTRY_VERIFY_WITH_TIMEOUT(
                (said += window->readAllStandardOutput()).indexOf("Done\n", start) > 0, 30000);
            const QList<QByteArray> frames =
                said.mid(start, said.indexOf("Done\n", start) - start).trimmed().split('\n');
            QVERIFY(frames.size() >= 2);
            int before = -1;
            bool between = false;
            for (const QByteArray &frame : frames) {
                const QList<QByteArray> fields = frame.split(' ');
                QVERIFY2(fields.size() == 7 && fields.at(0) == "Frame", frame.constData());
                QVERIFY2(fields.at(2) == "dialog=0.00" && fields.at(3) == "home=0.00"
                             && fields.at(4) == "receive=1.00",
                         frame.constData());
                // "count=1,234_/_10,000_files", with or without the separators.
                const QList<QByteArray> count = fields.at(5).mid(6).replace(',', "").split('_');
                QVERIFY2(count.size() == 4 && count.at(2).toInt() == fileCount, frame.constData());
                const int completed = count.at(0).toInt();
                QVERIFY2(completed >= before && (before >= 0 || completed == 0), frame.constData());
                between = between || (completed > 0 && completed < fileCount);
                before = completed;
            }
            QCOMPARE(before, fileCount);
            QVERIFY2(between, said.mid(start).constData());
            QCOMPARE(QDir(saveFolder).entryList(QDir::Files).size(),
                     savedBefore + (batch + 1) * fileCount);
        }
        QVERIFY(window->waitForFinished(30000));
        QCOMPARE(window->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReceiveScreen)
#include "tst_receivescreen.moc"
