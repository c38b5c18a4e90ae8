// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Requests that come together, in a real run of the program (two network namespaces joined by a
// veth pair): three `pebblecast send` on one host reach the window on the other while it shows
// its settings screen. The window asks about one request at a time, in the order they came, and
// keeps the keyboard in the one dialog it shows; the request whose sender gives up while it
// waits its turn is never asked; Enter accepts the first, Escape declines the next without
// closing the receive screen behind it. A person's keys alone, twice in one run of the window.

#include "support/clirunner.h"
#include "support/namespacepair.h"
#include "support/windowprocess.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestRequestQueue : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_peer;
    QTemporaryDir m_windowHome;
    QTemporaryDir m_files;
    QByteArray m_said;

    // The next `count` lines the window says after the first `skip`, one string with a newline
    // between them, once there are that many (or it stopped, or 60 s went by).
    QByteArray nextLines(QProcess &window, qsizetype skip, qsizetype count)
    {
        return WindowProcess::linesSaid(window, m_said, skip + count, 60000)
            .mid(skip, count)
            .join('\n');
    }

    std::unique_ptr<QProcess> startWindow(int rounds)
    {
        return WindowProcess::start(
            *m_hosts, 1, m_windowHome.path(),
            {QStringLiteral(GUI_REQUESTS_PATH), u"30000"_s, QString::number(rounds)});
    }

    // A send from the other host under sender's name; one whose wait for the answer is given
    // (milliseconds) gives up after it.
    std::unique_ptr<QProcess> send(const QString &sender, const QString &path, int waitMs = 0)
    {
        QStringList wrapper = m_hosts->wrapper(0);
        if (waitMs > 0)
            wrapper += {u"env"_s, u"PEBBLECAST_TIMEOUT_MS=%1"_s.arg(waitMs)};
        auto process = m_peer.start(
            {u"send"_s, u"--to"_s, NamespacePair::address(1), u"--name"_s, sender, path}, wrapper);
        process->closeWriteChannel();
        return process;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_peer.isValid() && m_windowHome.isValid() && m_files.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
    }

    void cleanupTestCase() { m_hosts.reset(); }

    void requestsThatComeTogetherAreAskedOneAtATime()
    {
        const QByteArray accepted(64 * 1024 + 3, 'a');
        const QString alder = m_files.filePath(u"alder.bin"_s);
        const QString birch = m_files.filePath(u"birch.bin"_s);
        const QString cedar = m_files.filePath(u"cedar.bin"_s);
        QVERIFY(writeFile(alder, accepted) && writeFile(birch, "birch")
                && writeFile(cedar, "cedar"));
        const auto window = startWindow(2);
        QVERIFY(window->waitForStarted());
        QCOMPARE(nextLines(*window, 0, 1), "Home");

        qsizetype said = 1;
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(nextLines(*window, said, 1), "Settings");
            const auto first = send(u"Alder"_s, alder);
            QCOMPARE(nextLines(*window, said + 1, 2), "Request Alder\nAsked Alder");
            // It waits its turn behind the first and gives up meanwhile.
            const auto impatient = send(u"Cedar"_s, cedar, 1500);
            QCOMPARE(nextLines(*window, said + 3, 1), "Request Cedar");
            const CliRunner::Ended gaveUp = CliRunner::wait(*impatient);
            QVERIFY2(gaveUp.exitCode != 0, gaveUp.err.constData());
            QCOMPARE(nextLines(*window, said + 4, 1), "Gave up Cedar");
            const auto second = send(u"Birch"_s, birch);
            QCOMPARE(nextLines(*window, said + 5, 7),
                     "Request Birch\nTab stays\nAccepted Alder\nAsked Birch\nDeclined Birch\n"
                     "Received Alder\nHome");
            said += 12;

            const CliRunner::Ended sent = CliRunner::wait(*first);
            QVERIFY2(sent.exitCode == 0, sent.err.constData());
            const CliRunner::Ended declined = CliRunner::wait(*second);
            QVERIFY2(declined.exitCode != 0 && declined.err.contains("declined"),
                     declined.err.constData());
        }
        QVERIFY(window->waitForFinished(30000));
        QCOMPARE(window->exitCode(), 0);

        const QDir saved(m_windowHome.filePath(u"Documents/WrenRelay/received"_s));
        QCOMPARE(saved.entryList(QDir::Files), (QStringList {u"alder(1).bin"_s, u"alder.bin"_s}));
        for (const QString &name : saved.entryList(QDir::Files)) {
            QFile file(saved.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), accepted);
        }
    }
};

QTEST_GUILESS_MAIN(TestRequestQueue)
#include "tst_requestqueue.moc"
