// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/beacon.h"
#include "core/services/discoveryservice.h"
#include "core/services/udpsocketbinding.h"
#include "support/logcapture.h"
#include "support/privatenetwork.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

using namespace std::chrono_literals;

namespace {

// Bursts and the stale check scaled down; periodic beacons are off unless a test turns them on.
DiscoveryLimits fastLimits()
{
    DiscoveryLimits limits;
    // An hour outlasts a test, so the beacon counts come from bursts alone.
    limits.beaconInterval = 1h;
    // One beacon goes out per offset, so a burst is five beacons and two bursts are ten, which the
    // tests count exactly. Adding or removing an offset means changing those counts.
    limits.burstOffsets = {0ms, 20ms, 40ms, 80ms, 140ms};
    limits.cleanupInterval = 100ms;
    // Four cleanup periods: a silent peer is dropped by the first check after 400 ms, so about 500
    // ms after its last beacon at the latest.
    limits.staleAge = 400ms;
    limits.bindRetryDelay = 150ms;
    return limits;
}

// Longer than the last burst offset of 140 ms, which leaves 260 ms for late delivery. Tests wait
// this long either to let a burst run out or to show that no further beacon follows.
constexpr auto burstLength = 400ms;

NetworkInterfaceEntry up(const char *name, const QStringList &addresses)
{
    // Both flags are the same for each entry made here, even for "lo", so the data rows tell
    // interfaces apart by name and address. A row that needs a down interface changes isUp
    // afterwards.
    NetworkInterfaceEntry entry {QString::fromUtf8(name), false, true, {}};
    for (const QString &address : addresses)
        entry.ipv4Addresses.append(QHostAddress(address));
    return entry;
}

DeviceInfo device(const char *id, const char *name, const char *ip = "10.0.0.7",
                  bool receiving = false)
{
    // The text is decoded as UTF-8, which the "Émile" peer of the sorting test needs. The time
    // stamp is the moment of the call, so two records made from the same arguments still differ in
    // lastSeen.
    return DeviceInfo(QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(ip), 45679,
                      QDateTime::currentDateTime(), receiving, QStringLiteral("linux"));
}

// The record each started service announces. BeaconListener picks out the service's own beacons by
// this id, so a test may rename the record but has to keep the id.
const DeviceInfo self = device("5e1f5e1f5e1f5e1f", "Me", "10.0.0.1");

// A service on the test's interface list, started and bound.
struct RunningService
{
    // Declared before the service, whose callback reads it, so it is built first and destroyed
    // last. A test may assign a new list while the service runs; forceRefresh() then picks it up.
    NetworkInterfaceList interfaces;
    DiscoveryService service;
    QSignalSpy changed {&service, &DiscoveryService::changed};

    // The callback captures this, so the object has to stay where it was built and must not be
    // copied or moved. Without an interface list the service has no subnet broadcasts.
    explicit RunningService(NetworkInterfaceList list = {},
                            const DiscoveryLimits &limits = fastLimits())
        : interfaces(std::move(list))
        , service(limits, [this] { return interfaces; })
    { }

    bool start()
    {
        // The spy is in place before start(), because a signal emitted during that call would be
        // missed by wait(), which sees later ones only. The count check covers that case, and
        // false means no bind within two seconds.
        QSignalSpy started(&service, &DiscoveryService::started);
        service.start(self);
        return started.count() == 1 || started.wait(2000);
    }

    QStringList peerNames() const
    {
        // Keeps the order of peers(), so comparing this list also checks the sorting.
        QStringList names;
        for (const DeviceInfo &peer : service.peers())
            names.append(peer.name());
        return names;
    }
};

// Another instance on the same host: broadcasts reach every socket on the port. The sender is
// bound to 127.0.0.1 so that its source address is that and not 0.0.0.0.
void broadcast(const QByteArray &datagram)
{
    QUdpSocket socket;
    // A failed check here returns from this function only: the test is marked as failed, but the
    // caller goes on to its next line.
    QVERIFY(socket.bind(QHostAddress::LocalHost));
    // The default port is the one the service listens on, since fastLimits() leaves it alone. An
    // empty datagram passes the check too, as 0 bytes written equals its size.
    QVERIFY(socket.writeDatagram(datagram, QHostAddress::Broadcast, DiscoveryLimits {}.port)
            == datagram.size());
}

// Hears what the service sends, sharing its port as another instance would.
struct BeaconListener
{
    std::unique_ptr<QUdpSocket> socket;
    QList<DeviceInfo> beacons;

    BeaconListener()
    {
        QString error;
        socket = bindUdpSocket(DiscoveryLimits {}.port, true, &error);
        // Counts taken without a listener would mean nothing, so a failed bind ends the whole run
        // at once.
        if (!socket)
            qFatal("listener: %s", qPrintable(error));
        // The connection captures this, so the listener must not be moved or copied. It lasts as
        // long as the socket, which the listener owns.
        QObject::connect(socket.get(), &QUdpSocket::readyRead, [this] {
            // One signal can stand for several datagrams, and Qt does not signal again while one
            // is left unread, so the queue is emptied each time.
            while (socket->hasPendingDatagrams()) {
                const QNetworkDatagram datagram = socket->receiveDatagram();
                const std::optional<DeviceInfo> beacon = Beacon::decode(datagram.data());
                // Datagrams sent with broadcast() arrive here as well. The id test drops them, so
                // the counts hold the service's own beacons only.
                if (beacon && beacon->id() == self.id())
                    beacons.append(*beacon);
            }
        });
    }

    QStringList names() const
    {
        // In order of arrival, which shows when a new name took effect within a burst.
        QStringList result;
        for (const DeviceInfo &beacon : beacons)
            result.append(beacon.name());
        return result;
    }
};

} // namespace

class TestDiscoveryService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other slots, so their sockets are opened after the switch of
    // network. A skip here skips the whole class, so a machine that cannot provide the private
    // network reports skips and not failures.
    void initTestCase()
    {
        QString reason;
        if (!enterPrivateNetwork(&reason))
            QSKIP(qPrintable(reason));
    }

    void subnetBroadcasts_data()
    {
        QTest::addColumn<NetworkInterfaceList>("interfaces");
        QTest::addColumn<QStringList>("broadcasts");

        QTest::newRow("order kept, duplicates dropped, netmask ignored")
            << NetworkInterfaceList {up("eth0",
                                        {QStringLiteral("192.168.1.5"),
                                         QStringLiteral("192.168.1.9"),
                                         QStringLiteral("10.20.30.40")}),
                                     up("wlan0", {QStringLiteral("10.20.30.77")})}
            << QStringList {QStringLiteral("192.168.1.255"), QStringLiteral("10.20.30.255")};
        // The address is an ordinary private one, so the name alone has to rule this interface
        // out.
        QTest::newRow("virtual switch")
            << NetworkInterfaceList {up("vEthernet (WSL)", {QStringLiteral("172.20.0.1")})}
            << QStringList {};
        QTest::newRow("Wi-Fi Direct even with VPN")
            << NetworkInterfaceList {up("Wi-Fi Direct VPN", {QStringLiteral("192.168.49.1")})}
            << QStringList {QStringLiteral("192.168.49.255")};
        // "Tunneling" holds "tun" at the start of its second word and with a capital letter, so
        // the match must ignore case and look beyond the beginning of the name.
        QTest::newRow("tun anywhere")
            << NetworkInterfaceList {up("Teredo Tunneling", {QStringLiteral("10.5.0.1")})}
            << QStringList {};
        // The counterpart of the row above: with "Tunneling" gone from the name, "Teredo" by
        // itself is accepted.
        QTest::newRow("Teredo and isatap are not virtual here")
            << NetworkInterfaceList {up("Teredo", {QStringLiteral("10.5.0.1")}),
                                     up("isatap.{5D7A}", {QStringLiteral("10.6.0.1")})}
            << QStringList {QStringLiteral("10.5.0.255"), QStringLiteral("10.6.0.255")};
        // Neither the name "lo" nor a 127 address is present, so the word in the name has to be
        // enough.
        QTest::newRow("any loopback name")
            << NetworkInterfaceList {up("Loopback Pseudo-Interface", {QStringLiteral("10.7.0.1")})}
            << QStringList {};
        // Its name and address would both be accepted, so the down flag is the one thing that can
        // exclude it. In the same row eth0, a name accepted in the first row, fails by its 169.254
        // address.
        NetworkInterfaceEntry downInterface = up("eth1", {QStringLiteral("10.8.0.1")});
        downInterface.isUp = false;
        QTest::newRow("down, loopback and link-local left out")
            << NetworkInterfaceList {downInterface, up("lo", {QStringLiteral("127.0.0.1")}),
                                     up("eth0", {QStringLiteral("169.254.1.2")})}
            << QStringList {};
    }

    void subnetBroadcasts()
    {
        QFETCH(NetworkInterfaceList, interfaces);
        QFETCH(QStringList, broadcasts);

        // Capturing starts before the call, because the log line is written while the list is
        // being built.
        LogCapture log;
        QCOMPARE(DiscoveryService::fetchSubnetBroadcasts(interfaces), broadcasts);
        // One line is expected for each call, also for an empty list, which reads "[]".
        QCOMPARE(log.texts(),
                 QStringList {QStringLiteral("[Discovery] Subnet broadcasts: [")
                              + broadcasts.join(QLatin1String(", ")) + QLatin1Char(']')});
    }

    void startLogsTheBindAndAnnouncesItselfButNeverListsItself()
    {
        // Created ahead of the service because the first offset is 0 ms: a listener made after
        // start() could miss that beacon.
        BeaconListener listener;
        LogCapture log;
        RunningService running;
        QVERIFY(running.start());
        // The order matters: the broadcast list is built and logged before the bind succeeds. It
        // is empty as the service was given no interfaces, so the beacons counted below come from
        // the limited broadcast.
        QCOMPARE(log.texts(QStringLiteral("[Discovery]")),
                 (QStringList {QStringLiteral("[Discovery] Subnet broadcasts: []"),
                               QStringLiteral("[Discovery] UDP socket bound on port 45678")}));

        QTRY_COMPARE(listener.beacons.size(), 5);
        // Compares the announced form, which leaves out differences in local data such as
        // lastSeen.
        for (const DeviceInfo &beacon : std::as_const(listener.beacons))
            QCOMPARE(beacon.toBeacon(), self.toBeacon());
        // Reaching five does not prove that the burst stopped there, so the count is taken again
        // after the time of a whole burst.
        QTest::qWait(burstLength.count());
        QCOMPARE(listener.beacons.size(), 5);
        // The service shares the port with its own broadcasts and so hears itself. Those beacons
        // must neither create a peer nor raise changed.
        QVERIFY(running.service.peers().isEmpty());
        QCOMPARE(running.changed.count(), 0);
    }

    void periodicBeaconsFollowTheBurst()
    {
        DiscoveryLimits limits = fastLimits();
        limits.beaconInterval = 50ms;
        // A burst of one beacon, so reaching four takes at least three from the 50 ms timer. The
        // check is a lower bound because the timer keeps running.
        limits.burstOffsets = {0ms};
        BeaconListener listener;
        RunningService running({}, limits);
        QVERIFY(running.start());
        QTRY_VERIFY(listener.beacons.size() >= 4);
    }

    void acceptedBeaconReplacesThePeerAndNotifies()
    {
        RunningService running;
        QVERIFY(running.start());

        const DeviceInfo peer = device("a1", "Zed", "10.0.0.7", true);
        broadcast(Beacon::encode(peer));
        QTRY_COMPARE(running.changed.count(), 1);
        QList<DeviceInfo> peers = running.service.peers();
        QCOMPARE(peers.size(), 1);
        // The announced address is kept, not the datagram's source (127.0.0.1 here).
        QCOMPARE(peers.first().toBeacon(), peer.toBeacon());
        const QDateTime firstSeen = peers.first().lastSeen();

        // Puts a clear gap between the two arrival times, which have millisecond steps; otherwise
        // the strict comparison at the end could see equal values.
        QTest::qWait(20);
        broadcast(Beacon::encode(device("a1", "Zed renamed", "10.0.0.8")));
        QTRY_COMPARE(running.changed.count(), 2);
        peers = running.service.peers();
        QCOMPARE(peers.size(), 1);
        QCOMPARE(peers.first().name(), QStringLiteral("Zed renamed"));
        QCOMPARE(peers.first().ip(), QStringLiteral("10.0.0.8"));
        // The first beacon said receiving and the second did not, so this shows that the whole
        // record was replaced and not merged field by field.
        QVERIFY(!peers.first().isReceiving());
        QVERIFY(peers.first().lastSeen() > firstSeen);
    }

    // A peer announcing the same as before is only seen again: its lastSeen moves on, which the
    // stale check reads, and no observer hears of it. A change of any announced member notifies.
    void aRepeatedBeaconRenewsThePeerWithoutNotifying()
    {
        RunningService running;
        QVERIFY(running.start());
        const DeviceInfo peer = device("r1", "Same", "10.0.0.7", true);
        broadcast(Beacon::encode(peer));
        QTRY_COMPARE(running.service.peers().size(), 1);
        const QDateTime firstSeen = running.service.peers().first().lastSeen();

        QTest::qWait(20);
        broadcast(Beacon::encode(peer));
        QTRY_VERIFY(running.service.peers().first().lastSeen() > firstSeen);
        QCOMPARE(running.changed.count(), 1);

        const DeviceInfo changes[] = {
            device("r1", "Same", "10.0.0.7", false),
            device("r1", "Same", "10.0.0.8", false),
            device("r1", "Renamed", "10.0.0.8", false),
            DeviceInfo(QStringLiteral("r1"), QStringLiteral("Renamed"), QStringLiteral("10.0.0.8"),
                       45680, {}, false, QStringLiteral("linux")),
            DeviceInfo(QStringLiteral("r1"), QStringLiteral("Renamed"), QStringLiteral("10.0.0.8"),
                       45680, {}, false, QStringLiteral("windows")),
        };
        for (const DeviceInfo &changed : changes) {
            const qsizetype before = running.changed.count();
            broadcast(Beacon::encode(changed));
            QTRY_COMPARE(running.changed.count(), before + 1);
            QCOMPARE(running.service.peers().first().toBeacon(), changed.toBeacon());
        }
    }

    void malformedDatagramsAreDroppedSilently_data()
    {
        QTest::addColumn<QByteArray>("datagram");

        QTest::newRow("lower-case prefix")
            << QByteArray(R"(mossgate:{"id":"a","name":"N","ip":"1.2.3.4","port":1})");
        QTest::newRow("JSON array") << QByteArray(R"(MOSSGATE:[{"id":"a"}])");
        QTest::newRow("port as string")
            << QByteArray(R"(MOSSGATE:{"id":"a","name":"N","ip":"1.2.3.4","port":"1"})");
        // 0xC3 opens a two-byte UTF-8 sequence, but the quote that follows is no continuation
        // byte.
        QTest::newRow("invalid UTF-8") << QByteArray(
            "MOSSGATE:{\"id\":\"\xC3\",\"name\":\"N\",\"ip\":\"1.2.3.4\",\"port\":1}");
        QTest::newRow("not JSON") << QByteArray("MOSSGATE:{");
        // The name alone already has maxBeaconBytes characters, so with the prefix and the other
        // fields the datagram is bound to exceed the limit.
        QTest::newRow("larger than a beacon can be") << Beacon::encode(
            device("big", QByteArray(DiscoveryService::maxBeaconBytes, 'x').constData()));
        // UDP allows a datagram without content; the service has to read past it to reach the next
        // one.
        QTest::newRow("empty") << QByteArray();
    }

    void malformedDatagramsAreDroppedSilently()
    {
        QFETCH(QByteArray, datagram);

        RunningService running;
        QVERIFY(running.start());
        // Made after the service has started, so the bind lines stay out of it and the log can be
        // compared with an empty list.
        LogCapture log;
        broadcast(datagram);
        // A valid beacon sent behind the bad one serves as a marker. Once it is listed, the bad
        // datagram has had its turn, and no fixed wait is needed to show that nothing came of it.
        broadcast(Beacon::encode(device("b2", "After")));
        QTRY_COMPARE(running.changed.count(), 1);
        QCOMPARE(running.peerNames(), QStringList {QStringLiteral("After")});
        QCOMPARE(log.texts(), QStringList {});
    }

    // The largest beacon a peer of this build sends, the longest escaped name with both
    // capabilities, is read whole, with room to spare up to the bound.
    void aBeaconWithEveryCapabilityPassesUpToTheBound()
    {
        const QString fingerprint = QString(64, QLatin1Char('c'));
        const DeviceInfo largest(QStringLiteral("b2b2b2b2b2b2b2b2"),
                                 QString(DiscoveryService::maxPeerNameLength, QChar(1)),
                                 QStringLiteral("255.255.255.255"), 65535,
                                 QDateTime::currentDateTime(), false, QStringLiteral("linux"), true,
                                 fingerprint);
        QByteArray datagram = Beacon::encode(largest);
        QVERIFY(datagram.size() < DiscoveryService::maxBeaconBytes);
        datagram.insert(
            datagram.size() - 1,
            QByteArray(",\"x\":\"")
                + QByteArray(DiscoveryService::maxBeaconBytes - datagram.size() - 7, 'x') + '"');
        QCOMPARE(datagram.size(), DiscoveryService::maxBeaconBytes);

        RunningService running;
        QVERIFY(running.start());
        broadcast(datagram);
        QTRY_COMPARE(running.changed.count(), 1);
        QCOMPARE(running.service.peers().first().tlsFingerprint(), fingerprint);
    }

    void beaconsFromOutsideTheBroadcastNetworksAreIgnored()
    {
        RunningService running({up("eth0", {QStringLiteral("192.168.1.5")})});
        QVERIFY(running.start());
        LogCapture log;
        broadcast(Beacon::encode(device("c3", "Far")));
        // A name from the network cannot break the log into forged lines.
        broadcast(Beacon::encode(device("c4", "Evil\n[Discovery] Forged\r")));
        QTRY_COMPARE(
            log.texts(),
            (QStringList {QStringLiteral("[Discovery] Ignoring unreachable peer Far (127.0.0.1)"),
                          QStringLiteral("[Discovery] Ignoring unreachable peer "
                                         "Evil?[Discovery] Forged? (127.0.0.1)")}));
        QVERIFY(running.service.peers().isEmpty());
        QCOMPARE(running.changed.count(), 0);
    }

    // A flood of made-up peers with long names stays bounded: names are cut, and a full table
    // keeps the peers heard most recently.
    void peerTableIsBounded()
    {
        DiscoveryLimits limits = fastLimits();
        limits.staleAge = 1h;
        limits.maxPeers = 3;
        RunningService running({}, limits);
        QVERIFY(running.start());
        const QByteArray longName(DiscoveryService::maxPeerNameLength + 500, 'n');
        broadcast(Beacon::encode(device("p1", longName.constData())));
        QTRY_COMPARE(running.changed.count(), 1);
        QCOMPARE(running.peerNames(),
                 QStringList {QString(DiscoveryService::maxPeerNameLength, u'n')});

        for (const char *id : {"p2", "p3", "p1", "p4", "p5"}) {
            QTest::qWait(5);
            const qsizetype before = running.changed.count();
            broadcast(Beacon::encode(device(id, id)));
            QTRY_COMPARE(running.changed.count(), before + 1);
        }
        QCOMPARE(running.peerNames(),
                 (QStringList {QStringLiteral("p1"), QStringLiteral("p4"), QStringLiteral("p5")}));
    }

    void peersAreSortedByCodeUnits()
    {
        RunningService running;
        QVERIFY(running.start());
        // Two peers are both called Bob: the table goes by id, so equal names do not replace each
        // other.
        const char *names[][2] = {{"p1", "bob"},   {"p2", "Alice"}, {"p3", "Zed"}, {"p4", "alice"},
                                  {"p5", "Émile"}, {"p6", "Bob"},   {"p7", "Bob"}};
        for (const auto &[id, name] : names)
            broadcast(Beacon::encode(device(id, name)));
        QTRY_COMPARE(running.service.peers().size(), 7);
        // Upper-case letters come before lower-case ones, so Zed (U+005A) precedes alice (U+0061),
        // and É (U+00C9) follows all of ASCII. A locale-aware sort would give another order.
        QCOMPARE(
            running.peerNames(),
            (QStringList {QStringLiteral("Alice"), QStringLiteral("Bob"), QStringLiteral("Bob"),
                          QStringLiteral("Zed"), QStringLiteral("alice"), QStringLiteral("bob"),
                          QString::fromUtf8("Émile")}));
    }

    // Peers of one name come by id, whatever the order they were heard in and however the
    // table is laid out inside.
    void peersOfOneNameComeByTheirIds()
    {
        RunningService running;
        QVERIFY(running.start());
        QStringList ids;
        for (int i = 0; i < 40; ++i)
            ids.append(QStringLiteral("%1").arg(i * 7 % 40, 16, 10, QLatin1Char('0')));
        for (const QString &id : std::as_const(ids))
            broadcast(
                Beacon::encode(DeviceInfo(id, QStringLiteral("Twin"), QStringLiteral("10.0.0.7"),
                                          45679, {}, true, QStringLiteral("linux"))));
        QTRY_COMPARE(running.service.peers().size(), ids.size());
        QStringList listed;
        for (const DeviceInfo &peer : running.service.peers())
            listed.append(peer.id());
        ids.sort();
        QCOMPARE(listed, ids);
    }

    void silentPeersAreDroppedAfterTheStaleAge()
    {
        RunningService running;
        QVERIFY(running.start());
        QTimer keepAlive;
        connect(&keepAlive, &QTimer::timeout,
                [] { broadcast(Beacon::encode(device("l1", "Live"))); });
        // Sent every 50 ms against a stale age of 400 ms, so this peer should outlive the one that
        // falls silent.
        keepAlive.start(50);

        QDateTime lastSeen;
        QDateTime removedAt;
        // The times are taken inside the signal, as polling from the test would add its own delay
        // to the measured silence. Absence counts as removal only after Quiet has been seen once,
        // and only the first such moment is kept.
        connect(&running.service, &DiscoveryService::changed, [&] {
            const QList<DeviceInfo> peers = running.service.peers();
            // The record searched for carries a time stamp of its own, so this relies on
            // DeviceInfo equality not taking lastSeen into account.
            const auto quiet = std::find(peers.cbegin(), peers.cend(), device("q1", "Quiet"));
            if (quiet != peers.cend())
                lastSeen = quiet->lastSeen();
            else if (lastSeen.isValid() && !removedAt.isValid())
                removedAt = QDateTime::currentDateTime();
        });
        LogCapture log;
        broadcast(Beacon::encode(device("q1", "Quiet")));
        QTRY_VERIFY(lastSeen.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(removedAt.isValid(), 5000);

        const DiscoveryLimits limits = fastLimits();
        // Must lie above 400 ms and at or below 400 + 100 + 150 = 650 ms.
        const qint64 silence = lastSeen.msecsTo(removedAt);
        QVERIFY2(silence > limits.staleAge.count(), qPrintable(QString::number(silence)));
        // One check period at most, plus slack for a busy machine.
        QVERIFY2(silence <= (limits.staleAge + limits.cleanupInterval + 150ms).count(),
                 qPrintable(QString::number(silence)));
        QCOMPARE(running.peerNames(), QStringList {QStringLiteral("Live")});
        QCOMPARE(log.texts(QStringLiteral("[Discovery]")),
                 QStringList {QStringLiteral("[Discovery] Removing stale peer: Quiet")});
    }

    void receivingModeAnnouncesOnlyChanges()
    {
        // Not started, so it has no record to announce. The call below checks that setting the
        // mode this early passes without effect.
        DiscoveryService idle(fastLimits(), [] { return NetworkInterfaceList {}; });
        BeaconListener listener;
        idle.setReceivingMode(true);

        RunningService running;
        QVERIFY(running.start());
        QTRY_COMPARE(listener.beacons.size(), 5);
        QTest::qWait(burstLength.count());
        listener.beacons.clear();

        // The record starts as not receiving, so the first call changes nothing, the second one
        // does and the third repeats it. Only the second may start a burst, hence five beacons and
        // not ten or fifteen.
        running.service.setReceivingMode(false);
        running.service.setReceivingMode(true);
        running.service.setReceivingMode(true);
        QTest::qWait(burstLength.count());
        QCOMPARE(listener.beacons.size(), 5);
        for (const DeviceInfo &beacon : std::as_const(listener.beacons)) {
            QVERIFY(beacon.isReceiving());
            QCOMPARE(beacon.name(), self.name());
        }
        QCOMPARE(running.changed.count(), 0);
    }

    void aBurstCarriesTheNewestRecord()
    {
        BeaconListener listener;
        RunningService running;
        QVERIFY(running.start());
        QTest::qWait(burstLength.count());
        listener.beacons.clear();

        // The 0 ms beacon of this burst leaves with the old name before the rename on the next
        // line. The four beacons still due look up the record when they are sent, so they carry
        // the new name.
        running.service.announceSelf();
        running.service.updateSelf(self.copyWith(QStringLiteral("Renamed")));
        QTest::qWait(burstLength.count());
        QStringList expected {QStringLiteral("Me")};
        // Nine are the four left from the first burst plus five from the burst that updateSelf()
        // starts. A rename therefore neither cancels a running burst nor waits for it.
        for (int i = 0; i < 9; ++i)
            expected.append(QStringLiteral("Renamed"));
        QCOMPARE(listener.names(), expected);
        // changed speaks of the peer list, so renaming oneself does not raise it.
        QCOMPARE(running.changed.count(), 0);
    }

    void forceRefreshForgetsPeersAndRebuildsTheList()
    {
        BeaconListener listener;
        // The known peer must still be listed when the refresh comes, a burst's wait later.
        DiscoveryLimits limits = fastLimits();
        limits.staleAge = 1h;
        RunningService running({}, limits);
        QVERIFY(running.start());
        broadcast(Beacon::encode(device("d4", "Known")));
        QTRY_COMPARE(running.changed.count(), 1);
        QTest::qWait(burstLength.count());
        listener.beacons.clear();

        LogCapture log;
        running.interfaces = {up("eth0", {QStringLiteral("192.168.7.3")})};
        running.service.forceRefresh();
        QVERIFY(running.service.peers().isEmpty());
        QCOMPARE(running.changed.count(), 2);
        QCOMPARE(log.texts(QStringLiteral("[Discovery]")),
                 QStringList {QStringLiteral("[Discovery] Subnet broadcasts: [192.168.7.255]")});
        // A burst: at least its five limited broadcasts come back (the directed ones may be
        // handed to either socket on the port).
        QTRY_VERIFY(listener.beacons.size() >= 5);

        // The rebuilt list now filters: the loopback source is outside 192.168.7.
        broadcast(Beacon::encode(device("d4", "Known")));
        QTRY_COMPARE(log.texts(QStringLiteral("[Discovery] Ignoring")).size(), 1);
        QVERIFY(running.service.peers().isEmpty());
    }

    void bindFailureRetriesThenFails()
    {
        // Holds the port without sharing it until the test ends, so each bind attempt of the
        // service fails.
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, DiscoveryLimits {}.port,
                            QUdpSocket::DontShareAddress));
        LogCapture log;
        // Its start() helper is passed over, since that waits for a success which cannot come
        // here.
        RunningService running;
        QSignalSpy failed(&running.service, &DiscoveryService::startFailed);
        QSignalSpy started(&running.service, &DiscoveryService::started);
        running.service.start(self);
        QVERIFY(failed.wait(3000));

        const QString error = failed.first().first().toString();
        QVERIFY(!error.isEmpty());
        // The first line reports the subnet broadcasts, which are logged ahead of the first bind
        // attempt.
        const QList<LogCapture::Line> lines = log.lines().mid(1);
        QStringList texts;
        for (const LogCapture::Line &line : lines)
            texts.append(line.text);
        QCOMPARE(texts,
                 (QStringList {QStringLiteral("[Discovery] Bind attempt 1 failed: ") + error,
                               QStringLiteral("[Discovery] Bind attempt 2 failed: ") + error,
                               QStringLiteral("[Discovery] Bind attempt 3 failed: ") + error,
                               QStringLiteral("[Discovery] FATAL: could not bind UDP socket: ")
                                   + error}));
        const qint64 retry = fastLimits().bindRetryDelay.count();
        // Attempts 1, 2 and 3 are each a retry delay apart, but the final line follows attempt 3
        // without another delay. The failure is thus reported about 300 ms after the start.
        QVERIFY(lines.at(1).elapsedMs - lines.at(0).elapsedMs >= retry);
        QVERIFY(lines.at(2).elapsedMs - lines.at(1).elapsedMs >= retry);
        QVERIFY(lines.at(3).elapsedMs - lines.at(2).elapsedMs < retry);
        QCOMPARE(started.count(), 0);
    }
};

// Sockets and timers need an event loop but no display, which is what the variant without a GUI
// provides.
QTEST_GUILESS_MAIN(TestDiscoveryService)
#include "tst_discoveryservice.moc"
