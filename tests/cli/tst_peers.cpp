// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/clirunner.h"
#include "support/privatenetwork.h"

#include <QTest>
#include <QTimer>
#include <QUdpSocket>

// What peers prints: the devices it hears, each as announced, and when nobody is heard,
// nothing on standard output, so that a script reading its JSON Lines sees an empty list.
// The test has a network namespace of its own, where only its beacons are heard.
class TestPeers : public QObject
{
    Q_OBJECT

private:
    CliRunner m_runner;

private Q_SLOTS:
    void initTestCase()
    {
        QString reason;
        if (!enterPrivateNetwork(&reason))
            QSKIP(qPrintable(reason));
        QVERIFY2(m_runner.isValid(), qPrintable(CliRunner::program()));
    }

    // A name and a platform with "%1"-style markers are listed as written; a beacon whose
    // address is markup is no device.
    void peerTextIsListedAsWritten()
    {
        const auto peers = m_runner.start(
            {QStringLiteral("peers"), QStringLiteral("--wait"), QStringLiteral("1.5")});
        QUdpSocket socket;
        QTimer beacons;
        connect(&beacons, &QTimer::timeout, &socket, [&socket] {
            for (const QByteArray &beacon :
                 {QByteArray(R"(MOSSGATE:{"id":"a1","name":"%2%3%4","ip":"10.0.0.7",)"
                             R"("port":45679,"recv":true,"platform":"%1"})"),
                  QByteArray(R"(MOSSGATE:{"id":"b2","name":"Markup","ip":"<b>%1</b>",)"
                             R"("port":45679,"recv":true})")})
                socket.writeDatagram(beacon, QHostAddress::LocalHost, 45678);
        });
        beacons.start(100);
        QTRY_COMPARE_WITH_TIMEOUT(peers->state(), QProcess::NotRunning, 20000);
        const CliRunner::Ended ended = CliRunner::wait(*peers);
        QCOMPARE(ended.exitCode, 0);
        QCOMPARE(ended.out, QByteArray("%2%3%4  10.0.0.7:45679  %1  receiving\n"));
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
