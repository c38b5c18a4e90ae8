// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/deviceinfo.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// A fixed moment in the past, so a copy that took the current time instead of keeping this one
// would be noticed.
const QDateTime someTime = QDateTime(QDate(2024, 5, 1), QTime(12, 0));

// Builds a new device on each call, with receiving off and the folders argument left at its
// default.
DeviceInfo stitch()
{
    return DeviceInfo(QStringLiteral("1a2b3c4d5e6f7a8b"), QStringLiteral("Stitch"),
                      QStringLiteral("192.168.1.23"), 45679, someTime, false,
                      QStringLiteral("windows"));
}

// Text that is not a JSON object gives an empty object here, not an error. Rows meant to be
// refused must therefore be well-formed JSON, or they are refused for missing members and not for
// the reason in their tag.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestDeviceInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toBeaconWritesMembersInOrderCompactly()
    {
        // The order is not alphabetical, so this text cannot come from serializing a QJsonObject,
        // which sorts its keys.
        const QString expected =
            QString::fromUtf8(R"({"id":"1a2b3c4d5e6f7a8b","name":"Stitch","ip":"192.168.1.23",)"
                              R"("port":45679,"recv":false,"platform":"windows"})");
        QCOMPARE(stitch().toBeacon(), expected);
    }

    void toBeaconEscapesLikeJsonAndKeepsNonAscii()
    {
        const DeviceInfo device(QStringLiteral("id"), QString::fromUtf8("a\"b\\c\nZoë 😀"),
                                QStringLiteral("10.0.0.1"), 1, someTime, true, QString());
        const QString expected =
            QString::fromUtf8("{\"id\":\"id\",\"name\":\"a\\\"b\\\\c\\nZoë 😀\",\"ip\":\"10.0.0.1\","
                              "\"port\":1,\"recv\":true,\"platform\":\"\"}");
        QCOMPARE(device.toBeacon(), expected);
    }

    void toJsonHoldsTheSixAnnouncedMembers()
    {
        const QJsonObject json = stitch().toJson();
        // keys() returns the names sorted, which is why ip stands before name here.
        QCOMPARE(json.keys(),
                 (QStringList {QStringLiteral("id"), QStringLiteral("ip"), QStringLiteral("name"),
                               QStringLiteral("platform"), QStringLiteral("port"),
                               QStringLiteral("recv")}));
        QCOMPARE(json.value(QStringLiteral("port")).toInteger(), 45679);
        // Compared as a QJsonValue, because toBool() would also give false for a member that is
        // missing.
        QCOMPARE(json.value(QStringLiteral("recv")), QJsonValue(false));
    }

    // The seventh member follows the six unchanged; a device without it is written byte for
    // byte as before, which the test above pins.
    void toBeaconAppendsFoldersOnlyForADeviceThatTakesThem()
    {
        const DeviceInfo folders(QStringLiteral("1a2b3c4d5e6f7a8b"), QStringLiteral("Stitch"),
                                 QStringLiteral("192.168.1.23"), 45679, someTime, false,
                                 QStringLiteral("windows"), true);
        // chopped(1) takes off the closing brace, so the expected text ends in
        // "platform":"windows","folders":true}.
        QCOMPARE(folders.toBeacon(),
                 stitch().toBeacon().chopped(1) + QStringLiteral(",\"folders\":true}"));
        // Without the capability the member is left out, not written as false.
        QVERIFY(!stitch().toJson().contains(QStringLiteral("folders")));
        QCOMPARE(folders.toJson().value(QStringLiteral("folders")), QJsonValue(true));
    }

    // Only true announces the capability; another value is a peer that does not take folders,
    // not a broken beacon.
    void fromJsonReadsTheFoldersCapability_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<bool>("acceptsFolders");

        // Each value brings its own leading comma, as it is inserted between the port and the
        // closing brace; the empty one leaves valid JSON.
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("true") << QByteArray(R"(,"folders":true)") << true;
        QTest::newRow("false") << QByteArray(R"(,"folders":false)") << false;
        QTest::newRow("text") << QByteArray(R"(,"folders":"true")") << false;
        QTest::newRow("number") << QByteArray(R"(,"folders":1)") << false;
    }

    void fromJsonReadsTheFoldersCapability()
    {
        QFETCH(QByteArray, member);
        QFETCH(bool, acceptsFolders);

        const QByteArray json = R"({"id":"a","name":"N","ip":"1.2.3.4","port":1)" + member + "}";
        const std::optional<DeviceInfo> device = DeviceInfo::fromJson(parse(json));
        QVERIFY(device);
        QCOMPARE(device->acceptsFolders(), acceptsFolders);
        // The capability has to survive a copy that changes only the name.
        QCOMPARE(device->copyWith(QStringLiteral("M")).acceptsFolders(), acceptsFolders);
    }

    void fromJsonReadsAndDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("receiving");
        QTest::addColumn<QString>("platform");

        QTest::newRow("all members")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4",)"
                          R"("port":45679,"recv":true,"platform":"linux"})")
            << true << QStringLiteral("linux");
        // Without the optional members the device is not receiving and its platform is empty.
        QTest::newRow("required only")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":45679})") << false
            << QString();
        // For recv and platform null counts as absent. A required member that is null is refused,
        // as the rows for name and port further down show.
        QTest::newRow("nulls") << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":45679,)"
                                             R"("recv":null,"platform":null})")
                               << false << QString();
        // Even a member called lastSeen is ignored: the time is that of reading, and the text
        // "never" causes no error.
        QTest::newRow("other members ignored")
            << QByteArray(R"({"x":[1],"id":"a","name":"N","ip":"1.2.3.4","port":45679,)"
                          R"("lastSeen":"never","platform":"macos"})")
            << false << QStringLiteral("macos");
    }

    void fromJsonReadsAndDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, receiving);
        QFETCH(QString, platform);

        // Taken before the call, so that lastSeen can be checked to lie between this moment and
        // the one after reading.
        const QDateTime before = QDateTime::currentDateTime();
        const std::optional<DeviceInfo> device = DeviceInfo::fromJson(parse(json));
        QVERIFY(device);
        QCOMPARE(device->id(), QStringLiteral("a"));
        QCOMPARE(device->name(), QStringLiteral("N"));
        QCOMPARE(device->ip(), QStringLiteral("1.2.3.4"));
        QCOMPARE(device->port(), 45679);
        QCOMPARE(device->isReceiving(), receiving);
        QCOMPARE(device->platform(), platform);
        QVERIFY(device->lastSeen() >= before);
        QVERIFY(device->lastSeen() <= QDateTime::currentDateTime());
    }

    void fromJsonRefusesWrongMembers_data()
    {
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("id missing") << QByteArray(R"({"name":"N","ip":"1.2.3.4","port":1})");
        QTest::newRow("id number") << QByteArray(R"({"id":7,"name":"N","ip":"1.2.3.4","port":1})");
        QTest::newRow("name null")
            << QByteArray(R"({"id":"a","name":null,"ip":"1.2.3.4","port":1})");
        QTest::newRow("ip missing") << QByteArray(R"({"id":"a","name":"N","port":1})");
        QTest::newRow("port missing") << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4"})");
        // Digits in a string are not converted to a number.
        QTest::newRow("port digits as string")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":"45679"})");
        QTest::newRow("port fraction")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":45679.5})");
        // 1e20 is a whole number but lies above the 64-bit limit of about 9.22e18, so it cannot be
        // held as an integer.
        QTest::newRow("port beyond 64 bits")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":1e20})");
        QTest::newRow("port null")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":null})");
        // recv is stricter than folders: a value of the wrong type refuses the device here, while
        // for folders it only means false.
        QTest::newRow("recv as text")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":1,"recv":"true"})");
        QTest::newRow("recv as number")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":1,"recv":1})");
        QTest::newRow("platform as bool")
            << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":1,"platform":false})");
    }

    // The address as Qt writes an IPv4 address, and nothing else: no host name to look up, no
    // short or zero-padded form that reads as another address, no markup for the window.
    void fromJsonReadsOnlyDottedIpv4_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("private") << QStringLiteral("192.168.1.23") << true;
        QTest::newRow("lowest") << QStringLiteral("0.0.0.0") << true;
        QTest::newRow("highest") << QStringLiteral("255.255.255.255") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("host name") << QStringLiteral("example.com") << false;
        QTest::newRow("short form") << QStringLiteral("127.1") << false;
        QTest::newRow("one number") << QStringLiteral("2130706433") << false;
        QTest::newRow("leading zero") << QStringLiteral("010.0.0.1") << false;
        QTest::newRow("hexadecimal") << QStringLiteral("0x7f.0.0.1") << false;
        QTest::newRow("part above 255") << QStringLiteral("256.1.1.1") << false;
        QTest::newRow("five parts") << QStringLiteral("1.2.3.4.5") << false;
        QTest::newRow("with a port") << QStringLiteral("10.0.0.1:80") << false;
        QTest::newRow("space around") << QStringLiteral(" 10.0.0.1") << false;
        QTest::newRow("IPv6") << QStringLiteral("::1") << false;
        QTest::newRow("IPv4 in IPv6") << QStringLiteral("::ffff:10.0.0.1") << false;
        QTest::newRow("markup") << QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">")
                                << false;
        QTest::newRow("format marker") << QStringLiteral("10.0.0.%1") << false;
    }

    void fromJsonReadsOnlyDottedIpv4()
    {
        QFETCH(QString, ip);
        QFETCH(bool, accepted);

        const QJsonObject json {{QStringLiteral("id"), QStringLiteral("a")},
                                {QStringLiteral("name"), QStringLiteral("N")},
                                {QStringLiteral("ip"), ip},
                                {QStringLiteral("port"), 1}};
        QString error;
        const std::optional<DeviceInfo> device = DeviceInfo::fromJson(json, &error);
        QCOMPARE(device.has_value(), accepted);
        if (accepted)
            QCOMPARE(device->ip(), ip);
        else
            QCOMPARE(error, QStringLiteral("\"ip\" must be a dotted IPv4 address"));
    }

    void fromJsonRefusesWrongMembers()
    {
        QFETCH(QByteArray, json);

        QString error;
        QVERIFY(!DeviceInfo::fromJson(parse(json), &error));
        // A refusal must come with a reason, but its wording is not fixed here. The error argument
        // is optional, as the other tests leave it out.
        QVERIFY(!error.isEmpty());
    }

    void equalityAndHashFollowTheIdAlone()
    {
        // Shares only the id with stitch(); each other value passed here differs, and the two
        // still count as equal.
        const DeviceInfo other(QStringLiteral("1a2b3c4d5e6f7a8b"), QStringLiteral("Other"),
                               QStringLiteral("10.0.0.9"), 1, QDateTime(), true,
                               QStringLiteral("linux"));
        QCOMPARE(other, stitch());
        // Equal devices must have equal hashes under the same seed, or QHash and QSet would keep
        // both.
        QCOMPARE(qHash(other, 7), qHash(stitch(), 7));
        // The reverse case: all the values match stitch() except the id, which alone makes the
        // devices different.
        const DeviceInfo twin(QStringLiteral("ffffffffffffffff"), QStringLiteral("Stitch"),
                              QStringLiteral("192.168.1.23"), 45679, someTime, false,
                              QStringLiteral("windows"));
        QVERIFY(twin != stitch());
    }

    void copyWithReplacesOnlyWhatIsGiven()
    {
        // Empty braces for the name and the time mean that both are kept.
        const DeviceInfo receiving = stitch().copyWith({}, {}, true);
        QVERIFY(receiving.isReceiving());
        QCOMPARE(receiving.id(), stitch().id());
        QCOMPARE(receiving.name(), QStringLiteral("Stitch"));
        QCOMPARE(receiving.ip(), QStringLiteral("192.168.1.23"));
        QCOMPARE(receiving.port(), 45679);
        QCOMPARE(receiving.platform(), QStringLiteral("windows"));
        QCOMPARE(receiving.lastSeen(), someTime);

        const QDateTime later = someTime.addSecs(5);
        // Copies the receiving device, not stitch(): only with the flag already true does the last
        // check show that leaving out the third argument keeps it instead of resetting it to
        // false.
        const DeviceInfo renamed = receiving.copyWith(QStringLiteral("Lilo"), later);
        QCOMPARE(renamed.name(), QStringLiteral("Lilo"));
        QCOMPARE(renamed.lastSeen(), later);
        QVERIFY(renamed.isReceiving());
    }

    void toStringForLogs()
    {
        // The log text leaves out the id and the port, and writes the flag as a word.
        QCOMPARE(stitch().toString(),
                 QStringLiteral("DeviceInfo(name=Stitch, ip=192.168.1.23, platform=windows, "
                                "receiving=false)"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "tst_deviceinfo.moc"
