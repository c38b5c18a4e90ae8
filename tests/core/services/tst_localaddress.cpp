// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/localaddress.h"
#include "support/logcapture.h"

#include <QTest>

using namespace LocalAddress;

namespace {

// Builds an interface that is up, with its addresses in the given order; that order matters
// because the first suitable address wins. The two flags are set by position, Wi-Fi before the up
// state.
NetworkInterfaceEntry up(const char *name, const QStringList &addresses, bool wifi = false)
{
    NetworkInterfaceEntry entry {QString::fromUtf8(name), wifi, true, {}};
    for (const QString &address : addresses)
        entry.ipv4Addresses.append(QHostAddress(address));
    return entry;
}

NetworkInterfaceEntry wifi(const QStringList &addresses)
{
    return up("Wi-Fi", addresses, true);
}

// Works on its own copy, so it can wrap wifi() or up() inside a table row.
NetworkInterfaceEntry down(NetworkInterfaceEntry entry)
{
    entry.isUp = false;
    return entry;
}

QStringList ips(std::initializer_list<const char *> addresses)
{
    QStringList list;
    for (const char *address : addresses)
        list.append(QString::fromLatin1(address));
    return list;
}

} // namespace

class TestLocalAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolveLocalIp_data()
    {
        QTest::addColumn<NetworkInterfaceList>("interfaces");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("Wi-Fi address wins")
            << NetworkInterfaceList {up("Ethernet", ips({"10.0.0.4"})), wifi(ips({"192.168.1.23"}))}
            << QStringLiteral("192.168.1.23")
            << QStringList {QStringLiteral("[IP] Wi-Fi query returned 192.168.1.23")};
        // A link-local address is accepted when it comes from Wi-Fi, though the same range on eth0
        // is refused in a later row.
        QTest::newRow("Wi-Fi address is not range-tested")
            << NetworkInterfaceList {up("Ethernet", ips({"10.0.0.4"})),
                                     wifi(ips({"169.254.10.20"}))}
            << QStringLiteral("169.254.10.20")
            << QStringList {QStringLiteral("[IP] Wi-Fi query returned 169.254.10.20")};
        // Loopback is the exception to the Wi-Fi preference. It leaves no log line, neither as a
        // query result nor as a candidate, and the search goes on with eth0.
        QTest::newRow("Wi-Fi loopback falls through")
            << NetworkInterfaceList {wifi(ips({"127.0.0.1"})), up("eth0", ips({"10.1.2.3"}))}
            << QStringLiteral("10.1.2.3")
            << QStringList {QStringLiteral("[IP] Candidate: eth0 -> 10.1.2.3"),
                            QStringLiteral("[IP] Chose private LAN address: 10.1.2.3")};
        QTest::newRow("Wi-Fi down is not asked")
            << NetworkInterfaceList {down(wifi(ips({"192.168.1.23"}))),
                                     up("eth0", ips({"172.16.0.9"}))}
            << QStringLiteral("172.16.0.9")
            << QStringList {QStringLiteral("[IP] Candidate: eth0 -> 172.16.0.9"),
                            QStringLiteral("[IP] Chose private LAN address: 172.16.0.9")};
        QTest::newRow("virtual switch skipped")
            << NetworkInterfaceList {up("vEthernet (WSL)", ips({"172.20.0.1"})),
                                     up("Ethernet", ips({"192.168.0.12"}))}
            << QStringLiteral("192.168.0.12")
            << QStringList {QStringLiteral("[IP] Skipping virtual interface: vEthernet (WSL)"),
                            QStringLiteral("[IP] Candidate: Ethernet -> 192.168.0.12"),
                            QStringLiteral("[IP] Chose private LAN address: 192.168.0.12")};
        QTest::newRow("private preferred over an earlier other")
            << NetworkInterfaceList {up("eth0", ips({"100.64.1.5"})),
                                     up("eth1", ips({"10.0.0.5", "192.168.3.3"}))}
            << QStringLiteral("10.0.0.5")
            << QStringList {QStringLiteral("[IP] Candidate: eth0 -> 100.64.1.5"),
                            QStringLiteral("[IP] Candidate: eth1 -> 10.0.0.5"),
                            QStringLiteral("[IP] Candidate: eth1 -> 192.168.3.3"),
                            QStringLiteral("[IP] Chose private LAN address: 10.0.0.5")};
        // With no private address on offer, the first candidate is used and the log calls it
        // non-LAN.
        QTest::newRow("only a non-LAN address")
            << NetworkInterfaceList {up("Ethernet", ips({"100.64.1.5", "8.8.4.4"}))}
            << QStringLiteral("100.64.1.5")
            << QStringList {QStringLiteral("[IP] Candidate: Ethernet -> 100.64.1.5"),
                            QStringLiteral("[IP] Candidate: Ethernet -> 8.8.4.4"),
                            QStringLiteral("[IP] Chose non-LAN address: 100.64.1.5")};
        // Both addresses are private, but a virtual interface isn't used even as a last resort, so
        // the result is 127.0.0.1.
        QTest::newRow("only virtual interfaces")
            << NetworkInterfaceList {up("Teredo", ips({"10.9.9.9"})),
                                     up("isatap.{1234}", ips({"10.8.8.8"}))}
            << QStringLiteral("127.0.0.1")
            << QStringList {QStringLiteral("[IP] Skipping virtual interface: Teredo"),
                            QStringLiteral("[IP] Skipping virtual interface: isatap.{1234}"),
                            QStringLiteral("[IP] Falling back to 127.0.0.1")};
        // These interfaces are up and not virtual, so it is their addresses that are dropped,
        // without a log line.
        QTest::newRow("loopback and link-local are not candidates")
            << NetworkInterfaceList {up("lo", ips({"127.0.0.1"})), up("eth0", ips({"169.254.3.4"}))}
            << QStringLiteral("127.0.0.1")
            << QStringList {QStringLiteral("[IP] Falling back to 127.0.0.1")};
        QTest::newRow("no interfaces")
            << NetworkInterfaceList {} << QStringLiteral("127.0.0.1")
            << QStringList {QStringLiteral("[IP] Falling back to 127.0.0.1")};
    }

    void resolveLocalIp()
    {
        QFETCH(NetworkInterfaceList, interfaces);
        QFETCH(QString, chosen);
        QFETCH(QStringList, log);

        // Has to exist before the call so that it receives the lines logged during it. The
        // comparison covers their order and number too.
        LogCapture capture;
        QCOMPARE(LocalAddress::resolveLocalIp(interfaces), chosen);
        QCOMPARE(capture.texts(), log);
    }

    void isPrivateLan_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPrivate");

        QTest::newRow("10/8") << QStringLiteral("10.250.3.4") << true;
        // The next four rows sit on both edges of the 172 range: second parts 16 to 31 are
        // private, 15 and 32 are not.
        QTest::newRow("172.15") << QStringLiteral("172.15.0.1") << false;
        QTest::newRow("172.16") << QStringLiteral("172.16.0.1") << true;
        QTest::newRow("172.31") << QStringLiteral("172.31.255.255") << true;
        QTest::newRow("172.32") << QStringLiteral("172.32.0.1") << false;
        QTest::newRow("192.168") << QStringLiteral("192.168.0.12") << true;
        QTest::newRow("192.169") << QStringLiteral("192.169.1.1") << false;
        QTest::newRow("CGNAT") << QStringLiteral("100.64.1.5") << false;
        // Exactly four parts are required, so a leading 10 isn't enough here or in the next row.
        QTest::newRow("three parts") << QStringLiteral("10.0.1") << false;
        QTest::newRow("five parts") << QStringLiteral("10.0.1.2.3") << false;
        // The text is not checked as an address: four parts beginning with 10 are enough, even if
        // the last two aren't numbers.
        QTest::newRow("only the first two parts count") << QStringLiteral("10.x.y.z") << true;
        // "abc" is read as 0, giving 0.168, which is in no private range; the 168 alone doesn't
        // count.
        QTest::newRow("unparsable counts as 0") << QStringLiteral("abc.168.1.1") << false;
    }

    void isPrivateLan()
    {
        QFETCH(QString, address);
        QFETCH(bool, isPrivate);
        QCOMPARE(_isPrivateLan(address), isPrivate);
    }

    void isVirtualInterfaceName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isVirtual");

        QTest::newRow("Ethernet") << QStringLiteral("Ethernet") << false;
        QTest::newRow("Wi-Fi") << QStringLiteral("Wi-Fi") << false;
        QTest::newRow("wlan0") << QStringLiteral("wlan0") << false;
        QTest::newRow("WSL switch") << QStringLiteral("vEthernet (WSL)") << true;
        QTest::newRow("Hyper-V") << QStringLiteral("HYPER-V Virtual Ethernet Adapter") << true;
        QTest::newRow("VirtualBox") << QStringLiteral("VirtualBox Host-Only Network") << true;
        QTest::newRow("VMware") << QStringLiteral("VMware Network Adapter VMnet8") << true;
        QTest::newRow("VPN") << QStringLiteral("Corp VPN") << true;
        // The Wi-Fi Direct exemption takes priority over the VPN match, which makes "Corp VPN"
        // virtual in the row above.
        QTest::newRow("Wi-Fi Direct beats VPN") << QStringLiteral("Wi-Fi Direct VPN") << false;
        QTest::newRow("TAP") << QStringLiteral("TAP-Windows Adapter V9") << true;
        QTest::newRow("tun anywhere")
            << QStringLiteral("Teredo Tunneling Pseudo-Interface") << true;
        QTest::newRow("docker") << QStringLiteral("docker0") << true;
        QTest::newRow("bridge") << QStringLiteral("br-4f2a") << true;
        QTest::newRow("loopback adapter") << QStringLiteral("Microsoft Loopback Adapter") << true;
        QTest::newRow("plain loopback") << QStringLiteral("Loopback Pseudo-Interface 1") << false;
        QTest::newRow("begins with Teredo") << QStringLiteral("Teredo") << true;
        QTest::newRow("begins with isatap") << QStringLiteral("isatap.{5D7A}") << true;
        // "isatap" counts only at the start of the name.
        QTest::newRow("isatap inside") << QStringLiteral("my isatap") << false;
    }

    void isVirtualInterfaceName()
    {
        QFETCH(QString, name);
        QFETCH(bool, isVirtual);
        QCOMPARE(_isVirtualInterfaceName(name), isVirtual);
    }

    void safeHostname_data()
    {
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("safe");

        QTest::newRow("short") << QStringLiteral("desk") << QStringLiteral("desk");
        // The limit is inclusive: 20 characters pass unchanged, and longer names are cut without
        // any mark.
        QTest::newRow("exactly 20")
            << QStringLiteral("abcdefghijklmnopqrst") << QStringLiteral("abcdefghijklmnopqrst");
        QTest::newRow("25 cut to 20") << QStringLiteral("abcdefghijklmnopqrstuvwxy")
                                      << QStringLiteral("abcdefghijklmnopqrst");
        QTest::newRow("none") << QString() << QStringLiteral("Unknown");
        // The emoji takes two UTF-16 units, at positions 19 and 20. Cutting at 20 would keep only
        // its first half, so the whole character is dropped and 19 letters remain.
        QTest::newRow("no half character") << QString::fromUtf8("abcdefghijklmnopqrs😀xyz")
                                           << QStringLiteral("abcdefghijklmnopqrs");
    }

    void safeHostname()
    {
        QFETCH(QString, hostName);
        QFETCH(QString, safe);
        QCOMPARE(LocalAddress::safeHostname(hostName), safe);
    }

    // The real host name differs between machines, so only the bounds that hold everywhere are
    // tested: not empty, and at most 20 units. The "Unknown" fallback satisfies both.
    void safeHostnameOfThisMachine()
    {
        const QString name = LocalAddress::safeHostname();
        QVERIFY(!name.isEmpty());
        QVERIFY(name.size() <= 20);
    }
};

QTEST_GUILESS_MAIN(TestLocalAddress)
#include "tst_localaddress.moc"
