// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/beacon.h"
#include "support/privatenetwork.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

// Two hosts on one LAN: two network namespaces joined by a veth pair, each running a discovery
// instance (tests/support/discoverypeer) that reports its peer table as JSON lines. The
// namespaces have no default route, so beacons travel only as directed broadcasts to
// 10.231.0.255 (the limited broadcast fails there and must not stop them).

namespace {

const QString alphaId = QStringLiteral("aaaaaaaaaaaaaaaa");
const QString bravoId = QStringLiteral("bbbbbbbbbbbbbbbb");
const QString charlieId = QStringLiteral("cccccccccccccccc");
const QString subnetBroadcast = QStringLiteral("10.231.0.255");
// Both times are handed to the instances and reused as bounds in the last test. With a beacon
// every 300 ms, five beacon periods fit into the stale age, so a single lost beacon does not drop
// a peer.
constexpr qint64 staleMs = 1500;
constexpr qint64 cleanupMs = 500;

// One discovery instance inside a namespace, with what it has printed so far.
struct PeerProcess
{
    QProcess process;
    QList<QJsonObject> snapshots;
    bool started = false;
    QString log;

    // The handlers capture this, so the object must stay where it is while the process lives. They
    // run as Qt delivers events, which is why tests wait with the QTRY macros or qWait: a blocking
    // sleep would show no new output.
    void start(const QString &ns, const QString &id, const QString &name, const QString &ip)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            // A chunk may end in the middle of a line; the rest then stays buffered until its
            // newline arrives. A line that is not a JSON object is stored as an empty snapshot,
            // which lists no peers.
            while (process.canReadLine()) {
                const QJsonObject line = QJsonDocument::fromJson(process.readLine()).object();
                if (line.contains(QStringLiteral("started")))
                    started = true;
                else
                    snapshots.append(line);
            }
        });
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { log += QString::fromUtf8(process.readAllStandardError()); });
        process.start(QStringLiteral("ip"),
                      {QStringLiteral("netns"), QStringLiteral("exec"), ns,
                       QStringLiteral(DISCOVERY_PEER_PATH), QStringLiteral("--id"), id,
                       QStringLiteral("--name"), name, QStringLiteral("--ip"), ip,
                       QStringLiteral("--beacon-ms"), QStringLiteral("300"),
                       QStringLiteral("--cleanup-ms"), QString::number(cleanupMs),
                       QStringLiteral("--stale-ms"), QString::number(staleMs)});
    }

    void stop()
    {
        // Does nothing if the process is not running, so cleanup can call it again for Bravo, or
        // after a skipped setup. Killing leaves the instance no chance to react, so the other side
        // can notice only its silence.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    static QJsonArray peersOf(const QJsonObject &snapshot)
    {
        return snapshot.value(QStringLiteral("peers")).toArray();
    }

    static std::optional<QJsonObject> find(const QJsonObject &snapshot, const QString &id)
    {
        for (const QJsonValue peer : peersOf(snapshot)) {
            if (peer.toObject().value(QStringLiteral("id")).toString() == id)
                return peer.toObject();
        }
        return std::nullopt;
    }

    // Judges the latest table, and is false until the first one has been printed.
    bool lists(const QString &id) const
    {
        return !snapshots.isEmpty() && find(snapshots.last(), id).has_value();
    }

    // Searches every table printed so far, so it also catches a peer that was listed briefly and
    // dropped again.
    bool everListed(const QString &id) const
    {
        return std::any_of(snapshots.cbegin(), snapshots.cend(),
                           [&id](const QJsonObject &snapshot) { return find(snapshot, id); });
    }
};

} // namespace

class TestDiscoveryHosts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString reason;
        // A skip here skips all the tests, so a machine that does not allow private networks
        // reports no failure.
        if (!enterPrivateNetwork(&reason))
            QSKIP(qPrintable(reason));
        // Namespace names are global to the machine: unique per run, deleted at the end.
        const QString stem = QStringLiteral("pbc-disc-%1-").arg(QCoreApplication::applicationPid());
        m_alphaNs = stem + QLatin1Char('a');
        m_bravoNs = stem + QLatin1Char('b');
        // The order counts: both namespaces must exist before the veth pair puts one end in each,
        // and the ends must exist before they get addresses. Interfaces in a new namespace start
        // down, loopback included, so each is brought up last.
        const QList<QStringList> setup {
            {QStringLiteral("netns"), QStringLiteral("add"), m_alphaNs},
            {QStringLiteral("netns"), QStringLiteral("add"), m_bravoNs},
            {QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("va"),
             QStringLiteral("netns"), m_alphaNs, QStringLiteral("type"), QStringLiteral("veth"),
             QStringLiteral("peer"), QStringLiteral("name"), QStringLiteral("vb"),
             QStringLiteral("netns"), m_bravoNs},
            {QStringLiteral("-n"), m_alphaNs, QStringLiteral("addr"), QStringLiteral("add"),
             QStringLiteral("10.231.0.1/24"), QStringLiteral("broadcast"), subnetBroadcast,
             QStringLiteral("dev"), QStringLiteral("va")},
            {QStringLiteral("-n"), m_bravoNs, QStringLiteral("addr"), QStringLiteral("add"),
             QStringLiteral("10.231.0.2/24"), QStringLiteral("broadcast"), subnetBroadcast,
             QStringLiteral("dev"), QStringLiteral("vb")},
            {QStringLiteral("-n"), m_alphaNs, QStringLiteral("link"), QStringLiteral("set"),
             QStringLiteral("lo"), QStringLiteral("up")},
            {QStringLiteral("-n"), m_bravoNs, QStringLiteral("link"), QStringLiteral("set"),
             QStringLiteral("lo"), QStringLiteral("up")},
            {QStringLiteral("-n"), m_alphaNs, QStringLiteral("link"), QStringLiteral("set"),
             QStringLiteral("va"), QStringLiteral("up")},
            {QStringLiteral("-n"), m_bravoNs, QStringLiteral("link"), QStringLiteral("set"),
             QStringLiteral("vb"), QStringLiteral("up")},
        };
        // Stops at the first command that fails. The namespace names are stored by then, so
        // cleanupTestCase can still delete what was made.
        for (const QStringList &arguments : setup)
            QVERIFY2(runIp(arguments, &reason), qPrintable(reason));

        m_alpha.start(m_alphaNs, alphaId, QStringLiteral("Alpha"), QStringLiteral("10.231.0.1"));
        // Bravo announces an address other than its source; peers keep what was announced.
        m_bravo.start(m_bravoNs, bravoId, QStringLiteral("Bravo"), QStringLiteral("10.9.9.9"));
        QTRY_VERIFY(m_alpha.started && m_bravo.started);
    }

    // Runs even when initTestCase was skipped or failed, in which case the names may be empty. The
    // instances stop first, because a namespace lives on while a process is inside it. Errors are
    // ignored, as a namespace may never have been added.
    void cleanupTestCase()
    {
        m_alpha.stop();
        m_bravo.stop();
        QString ignored;
        for (const QString &ns : {m_alphaNs, m_bravoNs}) {
            if (!ns.isEmpty())
                runIp({QStringLiteral("netns"), QStringLiteral("del"), ns}, &ignored);
        }
    }

    void eachListsTheOther()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_alpha.lists(bravoId) && m_bravo.lists(alphaId), 5000);
        // Dereferencing is allowed because the wait above has just seen Bravo in this last table,
        // and no events have run since.
        const QJsonObject bravo = *PeerProcess::find(m_alpha.snapshots.last(), bravoId);
        QCOMPARE(bravo.value(QStringLiteral("name")).toString(), QStringLiteral("Bravo"));
        QCOMPARE(bravo.value(QStringLiteral("ip")).toString(), QStringLiteral("10.9.9.9"));
        QCOMPARE(bravo.value(QStringLiteral("port")).toInteger(), 45679);
        QCOMPARE(bravo.value(QStringLiteral("platform")).toString(), QStringLiteral("linux"));
        const QJsonObject alpha = *PeerProcess::find(m_bravo.snapshots.last(), alphaId);
        QCOMPARE(alpha.value(QStringLiteral("ip")).toString(), QStringLiteral("10.231.0.1"));
        QVERIFY(
            m_alpha.log.contains(QStringLiteral("[Discovery] Subnet broadcasts: [10.231.0.255]")));
        QVERIFY(m_alpha.log.contains(QStringLiteral("[Discovery] UDP socket bound on port 45678")));
    }

    void ownBeaconsAreNeverListed()
    {
        // Several beacon periods, each heard back by its own sender.
        QTest::qWait(1000);
        QVERIFY(!m_alpha.everListed(alphaId));
        QVERIFY(!m_bravo.everListed(bravoId));
        // Only Bravo is listed, which also shows that Alpha's table is working and not merely
        // empty.
        QCOMPARE(PeerProcess::peersOf(m_alpha.snapshots.last()).size(), 1);
    }

    void malformedDatagramsAreDroppedSilently()
    {
        // Kept so that even one extra log line from a dropped datagram can be detected.
        const QString logBefore = m_alpha.log;
        // The first four each break one thing: the prefix is in lower case, the object is wrapped
        // in an array, the port is a string, and the id holds the byte 0xFF, which is not valid
        // UTF-8. That one is an ordinary literal because a raw string takes no escapes.
        const QList<QByteArray> datagrams {
            R"(mossgate:{"id":"dddddddddddddddd","name":"D","ip":"10.231.0.2","port":1})",
            R"(MOSSGATE:[{"id":"dddddddddddddddd"}])",
            R"(MOSSGATE:{"id":"dddddddddddddddd","name":"D","ip":"10.231.0.2","port":"1"})",
            "MOSSGATE:{\"id\":\"\xFF\",\"name\":\"D\",\"ip\":\"10.231.0.2\",\"port\":1}",
            // Sent last: once it is listed, the datagrams before it have been read.
            Beacon::encode(DeviceInfo(charlieId, QStringLiteral("Charlie"),
                                      QStringLiteral("10.231.0.3"), 45679, QDateTime(), false,
                                      QString())),
        };
        // Each datagram is sent by a short-lived process in Bravo's namespace, and waiting for it
        // to finish keeps the sending order. The bytes travel as hex because an argument could not
        // carry the invalid one intact.
        for (const QByteArray &datagram : datagrams) {
            QProcess sender;
            sender.start(QStringLiteral("ip"),
                         {QStringLiteral("netns"), QStringLiteral("exec"), m_bravoNs,
                          QStringLiteral(DISCOVERY_PEER_PATH), QStringLiteral("--send-hex"),
                          QString::fromLatin1(datagram.toHex()), QStringLiteral("--to"),
                          subnetBroadcast});
            QVERIFY(sender.waitForFinished(5000));
            QCOMPARE(sender.exitCode(), 0);
        }
        QTRY_VERIFY(m_alpha.lists(charlieId));
        // Tables and log arrive through separate pipes, so a log line may come later than the
        // table; this gives it time.
        QTest::qWait(100);
        QCOMPARE(m_alpha.log, logBefore);
        QVERIFY(!m_alpha.everListed(QStringLiteral("dddddddddddddddd")));
    }

    void silentPeerIsDroppedBetweenStaleAgeAndOneCheckLater()
    {
        m_bravo.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!m_alpha.lists(bravoId), 10000);

        const QList<QJsonObject> &snapshots = m_alpha.snapshots;
        qsizetype lastWith = snapshots.size() - 1;
        // The newest table lacks Bravo, so the walk starts there and ends at the last one that has
        // it. It does end, because eachListsTheOther saw Bravo listed, and it makes lastWith + 1 a
        // valid index below.
        while (!PeerProcess::find(snapshots.at(lastWith), bravoId))
            --lastWith;
        const qint64 lastSeen = PeerProcess::find(snapshots.at(lastWith), bravoId)
                                    ->value(QStringLiteral("lastSeen"))
                                    .toInteger();
        const qint64 removedAt = snapshots.at(lastWith + 1).value(QStringLiteral("t")).toInteger();
        const qint64 silence = removedAt - lastSeen;
        // Bounds the time from the last beacon heard to the first table without Bravo. If checks
        // fall 1400 and 1900 ms after that beacon, the first keeps the peer and the second drops
        // it, giving 1900. The upper limit is 1500 + 500 + 300 = 2300 ms.
        QVERIFY2(silence > staleMs, qPrintable(QString::number(silence)));
        // One check period at most, plus slack for a busy machine.
        QVERIFY2(silence <= staleMs + cleanupMs + 300, qPrintable(QString::number(silence)));
        // The removal is logged once, not again at each later check.
        QCOMPARE(m_alpha.log.count(QStringLiteral("[Discovery] Removing stale peer: Bravo\n")), 1);
    }

private:
    // Empty until initTestCase has entered the private network, which is how cleanupTestCase knows
    // that there is nothing to delete.
    QString m_alphaNs;
    QString m_bravoNs;
    PeerProcess m_alpha;
    PeerProcess m_bravo;
};

QTEST_GUILESS_MAIN(TestDiscoveryHosts)
#include "tst_discoveryhosts.moc"
