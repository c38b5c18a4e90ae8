#include "support/clirunner.h"
#include "support/networkguard.h"

#include <QTest>

// What peers prints when nobody is heard: nothing on standard output, so that a script reading
// its JSON Lines sees an empty list.
class TestPeers : public QObject
{
    Q_OBJECT

private:
    CliRunner m_runner;

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("peers broadcasts beacons: run inside a private network namespace");
        QVERIFY2(m_runner.isValid(), qPrintable(CliRunner::program()));
    }

    void nobodyHeard_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("table") << QStringList {} << QByteArray("No devices heard.\n");
        QTest::newRow("--json") << QStringList {QStringLiteral("--json")} << QByteArray();
    }

    void nobodyHeard()
    {
        QFETCH(QStringList, flags);
        QFETCH(QByteArray, err);
        const CliRunner::Ended ended = m_runner.run(
            QStringList {QStringLiteral("peers"), QStringLiteral("--wait"), QStringLiteral("0")}
            + flags);
        QCOMPARE(ended.exitCode, 0);
        QCOMPARE(ended.out, QByteArray());
        QCOMPARE(ended.err, err);
    }
};

QTEST_GUILESS_MAIN(TestPeers)
#include "tst_peers.moc"
