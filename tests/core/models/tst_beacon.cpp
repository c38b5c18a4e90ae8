// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/beacon.h"

#include <QTest>

namespace {

// Has only id, name, ip and port, and no prefix. Tests add text before or after it to build good
// and broken datagrams, so a change here reaches all of them.
const QByteArray validJson = R"({"id":"a1","name":"Zoë","ip":"10.0.0.7","port":45679})";

} // namespace

class TestBeacon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodesTheWorkedExampleByteForByte()
    {
        // The current time does no harm to a byte-for-byte comparison, because the time is not
        // among the members written.
        const DeviceInfo stitch(QStringLiteral("1a2b3c4d5e6f7a8b"), QStringLiteral("Stitch"),
                                QStringLiteral("192.168.1.23"), 45679, QDateTime::currentDateTime(),
                                false, QStringLiteral("windows"));
        const QByteArray expected = R"(MOSSGATE:{"id":"1a2b3c4d5e6f7a8b","name":"Stitch",)"
                                    R"("ip":"192.168.1.23","port":45679,"recv":false,)"
                                    R"("platform":"windows"})";
        QCOMPARE(Beacon::encode(stitch), expected);
    }

    void roundTripsThroughUtf8()
    {
        // The name mixes a two-byte and a four-byte UTF-8 character with quotes that JSON has to
        // escape.
        const DeviceInfo device(QStringLiteral("a1"), QString::fromUtf8("Zoë 😀 \"x\""),
                                QStringLiteral("10.0.0.7"), 45679, QDateTime(), true,
                                QStringLiteral("linux"));
        const std::optional<DeviceInfo> decoded = Beacon::decode(Beacon::encode(device));
        QVERIFY(decoded);
        // Compares the written text, not the devices: their equality looks at the id alone and
        // would miss a damaged name.
        QCOMPARE(decoded->toBeacon(), device.toBeacon());
    }

    // A peer of this build announces folders; one that does not is read as before.
    void decodesTheFoldersCapability()
    {
        const std::optional<DeviceInfo> with =
            Beacon::decode(R"(MOSSGATE:{"id":"a","name":"N","ip":"1.2.3.4","port":1,"recv":true,)"
                           R"("platform":"linux","folders":true})");
        QVERIFY(with);
        QVERIFY(with->acceptsFolders());
        const std::optional<DeviceInfo> without = Beacon::decode("MOSSGATE:" + validJson);
        QVERIFY(without);
        QVERIFY(!without->acceptsFolders());
    }

    // The fingerprint comes after the six members and after "folders"; a plain device's beacon
    // stays exactly as it was.
    void encodesTheTlsCapabilityLast()
    {
        const QString fingerprint = QStringLiteral("0123456789abcdef").repeated(4);
        const DeviceInfo device(QStringLiteral("1a2b3c4d5e6f7a8b"), QStringLiteral("Stitch"),
                                QStringLiteral("192.168.1.23"), 45679, QDateTime(), true,
                                QStringLiteral("linux"), true, fingerprint);
        QCOMPARE(Beacon::encode(device),
                 R"(MOSSGATE:{"id":"1a2b3c4d5e6f7a8b","name":"Stitch","ip":"192.168.1.23",)"
                 R"("port":45679,"recv":true,"platform":"linux","folders":true,)"
                 R"("tls":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"})");
        const std::optional<DeviceInfo> decoded = Beacon::decode(Beacon::encode(device));
        QVERIFY(decoded);
        QCOMPARE(decoded->tlsFingerprint(), fingerprint);
        QCOMPARE(decoded->toBeacon(), device.toBeacon());
        QCOMPARE(decoded->withTlsFingerprint(QString()).toBeacon(),
                 device.withTlsFingerprint(QString()).toBeacon());
        QVERIFY(!device.withTlsFingerprint(QString()).toBeacon().contains(QStringLiteral("tls")));
    }

    // Only a string of exactly the fingerprint's form announces encryption; with anything else
    // the peer is a plain peer, and the beacon is still read.
    void anythingButAFingerprintIsAPlainPeer_data()
    {
        QTest::addColumn<QByteArray>("tls");
        const QByteArray digits = QByteArray("0123456789abcdef").repeated(4);
        QTest::newRow("upper case") << '"' + digits.toUpper() + '"';
        QTest::newRow("63 digits") << '"' + digits.chopped(1) + '"';
        QTest::newRow("65 digits") << '"' + digits + "0\"";
        QTest::newRow("not hex") << '"' + digits.chopped(1) + "g\"";
        QTest::newRow("surrounded by spaces") << "\" " + digits + " \"";
        QTest::newRow("empty") << QByteArray(R"("")");
        QTest::newRow("true") << QByteArray("true");
        QTest::newRow("number") << QByteArray("12");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("array") << "[\"" + digits + "\"]";
        QTest::newRow("object") << "{\"sha256\":\"" + digits + "\"}";
    }

    void anythingButAFingerprintIsAPlainPeer()
    {
        QFETCH(QByteArray, tls);
        const std::optional<DeviceInfo> decoded =
            Beacon::decode("MOSSGATE:" + validJson.chopped(1) + ",\"tls\":" + tls + '}');
        QVERIFY(decoded);
        QVERIFY(decoded->tlsFingerprint().isEmpty());
    }

    void decodesAWellFormedBeacon()
    {
        const std::optional<DeviceInfo> decoded = Beacon::decode("MOSSGATE:" + validJson);
        QVERIFY(decoded);
        QCOMPARE(decoded->name(), QString::fromUtf8("Zoë"));
        QCOMPARE(decoded->ip(), QStringLiteral("10.0.0.7"));
    }

    void refusesWhatIsNotABeacon_data()
    {
        QTest::addColumn<QByteArray>("datagram");

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("prefix only") << QByteArray("MOSSGATE:");
        QTest::newRow("lower-case prefix") << "mossgate:" + validJson;
        QTest::newRow("no prefix") << validJson;
        QTest::newRow("leading space") << " MOSSGATE:" + validJson;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBFMOSSGATE:" + validJson;
        QTest::newRow("invalid UTF-8") << QByteArray(
            "MOSSGATE:{\"id\":\"a\xFF\",\"name\":\"N\",\"ip\":\"1.2.3.4\",\"port\":1}");
        QTest::newRow("encoded surrogate") << QByteArray(
            "MOSSGATE:{\"id\":\"a\xED\xA0\x80\",\"name\":\"N\",\"ip\":\"1.2.3.4\",\"port\":1}");
        QTest::newRow("JSON array") << QByteArray(R"(MOSSGATE:[{"id":"a","name":"N"}])");
        QTest::newRow("JSON null") << QByteArray("MOSSGATE:null");
        QTest::newRow("not JSON") << QByteArray("MOSSGATE:hello");
        QTest::newRow("trailing garbage") << "MOSSGATE:" + validJson + "x";
        QTest::newRow("port as string")
            << QByteArray(R"(MOSSGATE:{"id":"a","name":"N","ip":"1.2.3.4","port":"45679"})");
        QTest::newRow("port with a fraction of zero")
            << QByteArray(R"(MOSSGATE:{"id":"a","name":"N","ip":"1.2.3.4","port":45679.0})");
        QTest::newRow("port with an exponent")
            << QByteArray(R"(MOSSGATE:{"id":"a","name":"N","ip":"1.2.3.4","port":4.5679e4})");
        QTest::newRow("escaped key port with a fraction") << QByteArray(
            "MOSSGATE:{\"id\":\"a\",\"name\":\"N\",\"ip\":\"1.2.3.4\",\"p\\u006frt\" : 45679.0 }");
        QTest::newRow("port above 16 bits")
            << QByteArray(R"(MOSSGATE:{"id":"a","name":"N","ip":"1.2.3.4","port":110751})");
        QTest::newRow("negative port")
            << QByteArray(R"(MOSSGATE:{"id":"a","name":"N","ip":"1.2.3.4","port":-1})");
        QTest::newRow("ip holding markup")
            << QByteArray("MOSSGATE:{\"id\":\"a\",\"name\":\"N\",\"ip\":\"<img "
                          "src='http://127.0.0.1:9/'>\",\"port\":1}");
        QTest::newRow("ip as a host name")
            << QByteArray(R"(MOSSGATE:{"id":"a","name":"N","ip":"example.com","port":1})");
        QTest::newRow("last UTF-8 sequence cut") << "MOSSGATE:" + validJson + "\xC3";
        QTest::newRow("last of three bytes cut") << "MOSSGATE:" + validJson + "\xE2\x82";
    }

    // Integers written as such, at the ends of the port range; a fraction elsewhere, even in a
    // member named like the port, is no concern of the port.
    void acceptsPortsWrittenAsIntegers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("port");
        QTest::newRow("zero") << QByteArray(R"({"id":"a","name":"N","ip":"1.2.3.4","port":0})")
                              << qint64(0);
        // 65535 is the highest 16-bit value; the spaces around it are plain JSON whitespace and do
        // not matter.
        QTest::newRow("highest") << QByteArray(
            R"({"id":"a","name":"N","ip":"1.2.3.4","port": 65535 })")
                                 << qint64(65535);
        // The name holds the text "port":1.5 behind escaped quotes, and the nested object has a
        // port of 2.5. Only the top-level member counts, so the result is 7.
        QTest::newRow("fractions elsewhere")
            << QByteArray("{\"id\":\"a\",\"name\":\"\\\"port\\\":1.5\",\"x\":{\"port\":2.5},\"ip\":"
                          "\"1.2.3.4\",\"port\":7}")
            << qint64(7);
    }

    void acceptsPortsWrittenAsIntegers()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, port);
        const std::optional<DeviceInfo> decoded = Beacon::decode("MOSSGATE:" + json);
        QVERIFY(decoded);
        QCOMPARE(decoded->port(), port);
    }

    // Qt Test runs this once for each row of the function with the same name and the suffix _data.
    void refusesWhatIsNotABeacon()
    {
        QFETCH(QByteArray, datagram);
        QVERIFY(!Beacon::decode(datagram));
    }
};

QTEST_GUILESS_MAIN(TestBeacon)
#include "tst_beacon.moc"
