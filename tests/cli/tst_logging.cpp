/*
 * Runs peers with and without the verbose flags and checks whether two kinds of internal log line
 * reach standard error. One expected value per row covers both kinds, so they have to appear or
 * stay away together.
 */
#include "support/clirunner.h"
#include "support/networkguard.h"

#include <QTest>

// The core's internal log lines ("[Discovery] ...", "[IP] ...") stay off the terminal unless
// the person asks for them with -v.
class TestLogging : public QObject
{
    Q_OBJECT

private:
    CliRunner m_runner;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so no beacon goes out on a real network.
        if (!onlyLoopbackIsUp())
            QSKIP("peers broadcasts beacons: run inside a private network namespace");
        QVERIFY2(m_runner.isValid(), qPrintable(CliRunner::program()));
    }

    void internalLinesOnlyWhenVerbose_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("shown");
        QTest::newRow("quiet by default") << QStringList {} << false;
        QTest::newRow("-v") << QStringList {QStringLiteral("-v")} << true;
        QTest::newRow("--verbose") << QStringList {QStringLiteral("--verbose")} << true;
    }

    void internalLinesOnlyWhenVerbose()
    {
        QFETCH(QStringList, flags);
        QFETCH(bool, shown);
        // Zero seconds of waiting keeps the run short; the lines looked for are still logged with
        // -v.
        const CliRunner::Ended ended = m_runner.run(
            QStringList {QStringLiteral("peers"), QStringLiteral("--wait"), QStringLiteral("0")}
            + flags);
        QCOMPARE(ended.exitCode, 0);
        QCOMPARE(ended.err.contains("[Discovery] UDP socket bound"), shown);
        QCOMPARE(ended.err.contains("[IP] "), shown);
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
