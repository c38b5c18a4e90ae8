// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/beacon.h"
#include "core/models/transferitem.h"
#include "core/services/discoveryservice.h"
#include "core/services/filetransferservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/services/settingsservice.h"
#include "core/services/udpsocketbinding.h"
#include "core/startup.h"
#include "core/utils/funnames.h"
#include "support/networkguard.h"
#include "support/privatenetwork.h"

#include <QFileInfo>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_stores = 0;
    // Why beacons cannot loop back to this process, when it could not have a network of its own.
    QString m_noPrivateNetwork;

    // A settings file of its own for each case, filled with the given keys.
    QString newStore(const QList<std::pair<QLatin1String, QVariant>> &values = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("store-%1.ini").arg(m_stores++));
        KeyValueStore store(path);
        for (const auto &[key, value] : values) {
            // Only a bool keeps its type; other values are stored as the text that toString()
            // gives.
            const bool written = value.typeId() == QMetaType::Bool
                ? store.setBoolean(key, value.toBool())
                : store.setText(key, value.toString());
            if (!written) {
                // A failed write only warns, as QVERIFY's bare return does not fit a function that
                // returns a string. The case goes on with the key unset.
                qWarning() << "could not prepare" << key;
            }
        }
        return path;
    }

    // One finished item, as the history stores it.
    static QString historyText()
    {
        const TransferItem item({
            .id = TransferItem::newId(),
            .fileName = QStringLiteral("kept.txt"),
            .fileSize = 4,
            .direction = TransferDirection::sending,
            .peerName = QStringLiteral("Desk"),
            .peerIp = QStringLiteral("10.0.0.2"),
            .status = TransferStatus::completed,
            .bytesTransferred = 4,
        });
        return QString::fromUtf8(item.toJsonText());
    }

    // Runs doInit on a free port and returns the record of initDone.
    static std::optional<std::pair<DeviceInfo, bool>> init(Startup &startup)
    {
        TransferServiceLimits limits;
        // Port 0 lets the system pick a free port, so two instances can listen at once. The port
        // really taken is read from listeningPort() afterwards.
        limits.port = 0;
        startup.setTransferLimits(limits);
        QSignalSpy done(&startup, &Startup::initDone);
        QSignalSpy failed(&startup, &Startup::initFailed);
        startup.doInit();
        // wait() counts only signals that arrive while it runs, so initDone has to come from the
        // event loop and not from inside doInit(). A failed start also gives nullopt, but after
        // the full 10 s, since initFailed does not end this wait.
        if (!done.wait(10000) || !failed.isEmpty()) {
            return std::nullopt;
        }
        return std::pair {done.first().at(0).value<DeviceInfo>(), done.first().at(1).toBool()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        enterPrivateNetwork(&m_noPrivateNetwork);
    }

    void firstRunMakesIdentity()
    {
        const QString path = newStore();
        Startup startup(path);
        // Opened after Startup is built, so it reads what the constructor wrote. doInit() is not
        // called in this case.
        const KeyValueStore store(path);
        const QString id = store.text(SettingsKeys::DeviceId);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(id).hasMatch(),
                 qPrintable(id));
        QCOMPARE(store.text(SettingsKeys::DeviceFunName), pickFunName(id));
        QCOMPARE(startup.settings()->deviceName(), pickFunName(id));
        QVERIFY(startup.discovery() && startup.transfers() && startup.shareIntent());
    }

    // The key pair is made once, beside the settings, and the same certificate comes back at
    // every later start, while the announced id is new each time.
    void theCertificateLastsAcrossStarts()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("settings.ini"));
        QString first;
        {
            Startup startup(path);
            QVERIFY(startup.identity());
            first = startup.identity()->fingerprint();
        }
        QVERIFY(QFileInfo::exists(folder.filePath(DeviceIdentity::keyFileName)));
        Startup again(path);
        QVERIFY(again.identity());
        QCOMPARE(again.identity()->fingerprint(), first);
    }

    void storedIdentity_data()
    {
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("storedFunName");
        QTest::addColumn<bool>("idKept");
        QTest::addColumn<bool>("funNameKept");
        QTest::newRow("both kept") << "0123456789abcdef"
                                   << "Stitch" << true << true;
        // The name need not match the new id: a stored name stays even when the id it may have
        // come from is replaced.
        QTest::newRow("empty id replaced, fun name kept") << ""
                                                          << "Stitch" << false << true;
        QTest::newRow("empty fun name derived from the id") << "0123456789abcdef"
                                                            << "" << true << false;
    }

    void storedIdentity()
    {
        QFETCH(QString, storedId);
        QFETCH(QString, storedFunName);
        QFETCH(bool, idKept);
        QFETCH(bool, funNameKept);
        const QString path = newStore(
            {{SettingsKeys::DeviceId, storedId}, {SettingsKeys::DeviceFunName, storedFunName}});
        Startup startup(path);
        const KeyValueStore store(path);
        const QString id = store.text(SettingsKeys::DeviceId);
        QCOMPARE(id.size(), 16);
        QCOMPARE(id == storedId, idKept);
        // Derived from the id read back, not from storedId, so the expected name follows the id
        // that is really in the file.
        QCOMPARE(store.text(SettingsKeys::DeviceFunName),
                 funNameKept ? storedFunName : pickFunName(id));
    }

    void ownRecord_data()
    {
        QTest::addColumn<QString>("customName");
        QTest::addColumn<QString>("override");
        QTest::addColumn<bool>("onboardingSeen");
        QTest::addColumn<QString>("announced");
        QTest::newRow("generated name, first run") << ""
                                                   << "" << false << "Stitch";
        QTest::newRow("custom name, onboarding seen") << "Attic PC"
                                                      << "" << true << "Attic PC";
        // The override beats the stored "Attic PC" and loses its outer spaces: "  Laptop " is
        // announced as "Laptop". The empty override in the rows above counts as none.
        QTest::newRow("override wins") << "Attic PC"
                                       << "  Laptop " << true << "Laptop";
    }

    void ownRecord()
    {
        if (!onlyLoopbackIsUp()) {
            QSKIP("starts discovery: run inside a network namespace (scripts/test)");
        }
        QFETCH(QString, customName);
        QFETCH(QString, override);
        QFETCH(bool, onboardingSeen);
        QFETCH(QString, announced);
        QList<std::pair<QLatin1String, QVariant>> values {
            {SettingsKeys::DeviceFunName, QStringLiteral("Stitch")},
            {SettingsKeys::OnboardingSeen, onboardingSeen}};
        // An empty name is left out of the file, so the first row covers a missing key and falls
        // back to the generated "Stitch".
        if (!customName.isEmpty()) {
            values.append({SettingsKeys::DeviceName, customName});
        }
        Startup startup(newStore(values));
        startup.setNameOverride(override);
        const auto result = init(startup);
        QVERIFY(result);
        const auto &[own, showOnboarding] = *result;
        QCOMPARE(own.name(), announced);
        QCOMPARE(showOnboarding, !onboardingSeen);
        QCOMPARE(own.platform(), QStringLiteral("linux"));
        QVERIFY(!own.isReceiving());
        QCOMPARE(own.id().size(), 16);
        // Port 0 was asked for, so a value above 0 shows that the record carries the port taken
        // after binding, not the configured one.
        QVERIFY(own.port() > 0);
        QCOMPARE(own.port(), startup.transfers()->listeningPort());
        QCOMPARE(startup.transfers()->selfDevice()->name(), announced);
    }

    // The device announces its certificate unless the settings turn encryption off; a program
    // told whether to encrypt (receive, and receive --plain) does so whatever they say.
    void announcedCertificate_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QVariant>("encryption");
        QTest::addColumn<bool>("announced");
        QTest::newRow("default") << QVariant() << QVariant() << true;
        QTest::newRow("turned off") << QVariant(false) << QVariant() << false;
        QTest::newRow("told to encrypt") << QVariant(false) << QVariant(true) << true;
        QTest::newRow("told to stay plain") << QVariant(true) << QVariant(false) << false;
    }

    void announcedCertificate()
    {
        if (!onlyLoopbackIsUp()) {
            QSKIP("starts discovery: run inside a network namespace (scripts/test)");
        }
        QFETCH(QVariant, setting);
        QFETCH(QVariant, encryption);
        QFETCH(bool, announced);
        QList<std::pair<QLatin1String, QVariant>> values;
        if (setting.isValid()) {
            values.append({SettingsKeys::EncryptTransfers, setting});
        }
        Startup startup(newStore(values));
        if (encryption.isValid()) {
            startup.setEncryption(encryption.toBool());
        }
        const auto result = init(startup);
        QVERIFY(result);
        QVERIFY(startup.identity());
        const QString expected = announced ? startup.identity()->fingerprint() : QString();
        QCOMPARE(result->first.tlsFingerprint(), expected);
        QCOMPARE(startup.transfers()->ownFingerprint(), expected);
    }

    // A new name in the settings reaches the network without undoing the receiving mode: the
    // renamed device stays one that others can send to.
    void renameKeepsReceiving()
    {
        if (!m_noPrivateNetwork.isEmpty()) {
            QSKIP(qPrintable(m_noPrivateNetwork));
        }
        QString error;
        const std::unique_ptr<QUdpSocket> listener =
            bindUdpSocket(DiscoveryLimits {}.port, true, &error);
        QVERIFY2(listener, qPrintable(error));
        Startup startup(newStore());
        const auto result = init(startup);
        QVERIFY(result);
        startup.discovery()->setReceivingMode(true);
        QVERIFY(startup.settings()->setDeviceName(QStringLiteral("Renamed Otter")));

        std::optional<DeviceInfo> renamed;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                while (listener->hasPendingDatagrams()) {
                    const auto beacon = Beacon::decode(listener->receiveDatagram().data());
                    if (beacon && beacon->id() == result->first.id()
                        && beacon->name() == QStringLiteral("Renamed Otter"))
                        renamed = beacon;
                }
                return renamed.has_value();
            }(),
            5000);
        QVERIFY(renamed->isReceiving());
    }

    // Each run announces a new id while the generated name stays.
    void everyRunAnnouncesNewId()
    {
        if (!onlyLoopbackIsUp()) {
            QSKIP("starts discovery: run inside a network namespace (scripts/test)");
        }
        const QString path = newStore();
        // The first instance is still alive and listening while the second starts on the same
        // file. The name matches because it is read from that file; the announced id is made anew
        // for each run.
        Startup first(path);
        const auto one = init(first);
        Startup second(path);
        const auto two = init(second);
        QVERIFY(one && two);
        QVERIFY(one->first.id() != two->first.id());
        QCOMPARE(one->first.name(), two->first.name());
    }

    // A start for sending only binds nothing and announces nothing, yet loads the history, which
    // the end of the send writes back whole.
    void sendingOnlyListensNowhere()
    {
        const QString path = newStore();
        {
            // The inner block ends this store before Startup opens the same file.
            KeyValueStore store(path);
            QVERIFY(store.setTextList(SettingsKeys::TransferHistory, {historyText()}));
        }
        Startup startup(path);
        startup.setListening(false);
        QSignalSpy discoveryStarted(startup.discovery(), &DiscoveryService::started);
        // Needs no loopback check, as nothing is bound or announced. The start must still end in
        // initDone.
        QVERIFY(init(startup));
        QCOMPARE(startup.transfers()->listeningPort(), quint16(0));
        QVERIFY(discoveryStarted.isEmpty());
        QCOMPARE(startup.transfers()->transfers().size(), 1);
        QCOMPARE(startup.transfers()->transfers().first()->fileName(), QStringLiteral("kept.txt"));
    }

    void portTakenFails()
    {
        if (!onlyLoopbackIsUp()) {
            QSKIP("starts discovery: run inside a network namespace (scripts/test)");
        }
        QTcpServer other;
        // Holds the port until the end of the case, so both calls of doInit() below meet it taken.
        QVERIFY(other.listen(QHostAddress::AnyIPv4, 0));
        Startup startup(newStore());
        TransferServiceLimits limits;
        limits.port = other.serverPort();
        startup.setTransferLimits(limits);
        QSignalSpy done(&startup, &Startup::initDone);
        QSignalSpy failed(&startup, &Startup::initFailed);
        startup.doInit();
        // Waits on initFailed directly, as init() would drop the reason that is checked next.
        QVERIFY(failed.wait(10000));
        QVERIFY(done.isEmpty());
        const QString reason = failed.first().first().toString();
        QVERIFY2(reason.contains(QString::number(other.serverPort()))
                     && reason.contains(QStringLiteral("already in use"))
                     && reason.contains(QStringLiteral("another copy of Pebblecast")),
                 qPrintable(reason));

        // The services start once per run: asking again reports the same end.
        startup.doInit();
        // The spy still holds the first failure, so the total becomes 2 and last() is the new
        // report.
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.size(), 2);
        QCOMPARE(failed.last().first().toString(), reason);
        QVERIFY(done.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
