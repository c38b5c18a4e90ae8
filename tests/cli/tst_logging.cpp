// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/clirunner.h"
#include "support/networkguard.h"
#include "support/writefile.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// The core's internal log lines ("[Discovery] ...", "[FileTransfer] ...", "[Startup] ...") stay
// off the terminal unless the person asks for them with -v, warnings and errors as well: without
// it the program prints only its own messages.
class TestLogging : public QObject
{
    Q_OBJECT

private:
    CliRunner m_runner;
    QTemporaryDir m_dir;
    QString m_file;
    // Holds a transfer port, so that a receiver started on it cannot listen.
    QTcpServer m_portHolder;

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("peers broadcasts beacons: run inside a private network namespace");
        QVERIFY2(m_runner.isValid(), qPrintable(CliRunner::program()));
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("note.txt"));
        QVERIFY(writeFile(m_file, "note"));
        QVERIFY(m_portHolder.listen(QHostAddress::AnyIPv4, 0));
    }

    void internalLinesOnlyWhenVerbose_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // A line the core logs on the way; the lines it logs are tagged "[Area]".
        QTest::addColumn<QByteArray>("internal");
        const QStringList peers {QStringLiteral("peers"), QStringLiteral("--wait"),
                                 QStringLiteral("0")};
        const QStringList send {QStringLiteral("send"), QStringLiteral("--to"),
                                QStringLiteral("127.0.0.1:%1").arg(CliRunner::freePort()), m_file};
        const QStringList receive {QStringLiteral("receive"), QStringLiteral("--port"),
                                   QString::number(m_portHolder.serverPort()),
                                   QStringLiteral("--dir"), m_dir.path()};
        for (const QString &flag : {QString(), QStringLiteral("-v"), QStringLiteral("--verbose")}) {
            const QStringList flags = flag.isEmpty() ? QStringList() : QStringList {flag};
            const char *shown = flag.isEmpty() ? "quiet by default" : "shown with ";
            QTest::addRow("peers, %s%s", shown, qPrintable(flag))
                << peers + flags << 0 << QByteArray("[Discovery] UDP socket bound");
            QTest::addRow("failed send, %s%s", shown, qPrintable(flag))
                << send + flags << 1 << QByteArray("[FileTransfer] Send error: ");
            QTest::addRow("port taken, %s%s", shown, qPrintable(flag))
                << receive + flags << 1 << QByteArray("[Startup] TCP port ");
        }
    }

    void internalLinesOnlyWhenVerbose()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, internal);
        const bool verbose = arguments.contains(QStringLiteral("-v"))
            || arguments.contains(QStringLiteral("--verbose"));
        const CliRunner::Ended ended = m_runner.run(arguments);
        QCOMPARE(ended.exitCode, exitCode);
        QVERIFY2(ended.err.contains(internal) == verbose, ended.err.constData());
        if (verbose)
            return;
        for (const QByteArray &line : ended.err.split('\n'))
            QVERIFY2(!line.startsWith('['), ended.err.constData());
        // The program still says itself what went wrong.
        if (exitCode != 0)
            QVERIFY2(ended.err.startsWith("pebblecast: ") || ended.err.contains(": failed: "),
                     ended.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
