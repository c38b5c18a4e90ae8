// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/services/truststore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString desk = QString(64, QLatin1Char('d'));
const QString laptop = QString(64, QLatin1Char('e'));
const QString stranger = QString(64, QLatin1Char('f'));

} // namespace

class TestTrustStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_stores = 0;

    QString newStorePath()
    {
        return m_dir.filePath(QStringLiteral("store-%1.ini").arg(m_stores++));
    }

private Q_SLOTS:
    // The same on both ends, whichever fingerprint is whose; worked out by hand with another
    // SHA-256 for these two.
    void thePairingCodeIsTheSameOnBothEnds_data()
    {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("code");
        QTest::newRow("a and b") << QString(64, QLatin1Char('a')) << QString(64, QLatin1Char('b'))
                                 << QStringLiteral("200 959");
        QTest::newRow("leading digits")
            << QStringLiteral("0123456789abcdef").repeated(4) << QString(64, QLatin1Char('f'))
            << QStringLiteral("169 421");
    }

    void thePairingCodeIsTheSameOnBothEnds()
    {
        QFETCH(QString, one);
        QFETCH(QString, other);
        QFETCH(QString, code);
        QCOMPARE(TrustStore::pairingCode(one, other), code);
        QCOMPARE(TrustStore::pairingCode(other, one), code);
    }

    void aPeerIsJudgedByItsCertificate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fingerprint");
        QTest::addColumn<TrustStore::TrustState>("state");
        QTest::newRow("remembered certificate")
            << QStringLiteral("Desk") << desk << TrustStore::TrustState::verified;
        QTest::newRow("remembered certificate under a new name")
            << QStringLiteral("Desk upstairs") << desk << TrustStore::TrustState::verified;
        QTest::newRow("unknown name and certificate")
            << QStringLiteral("Phone") << stranger << TrustStore::TrustState::newDevice;
        QTest::newRow("unknown name in the clear")
            << QStringLiteral("Phone") << QString() << TrustStore::TrustState::notEncrypted;
        QTest::newRow("remembered name, another certificate")
            << QStringLiteral("Desk") << stranger << TrustStore::TrustState::impostor;
        QTest::newRow("remembered name in the clear")
            << QStringLiteral("Laptop") << QString() << TrustStore::TrustState::impostor;
        QTest::newRow("name differing in case")
            << QStringLiteral("desk") << stranger << TrustStore::TrustState::newDevice;
    }

    void aPeerIsJudgedByItsCertificate()
    {
        QFETCH(QString, name);
        QFETCH(QString, fingerprint);
        QFETCH(TrustStore::TrustState, state);
        KeyValueStore store(newStorePath());
        TrustStore trust(store);
        trust.remember(QStringLiteral("Desk"), desk);
        trust.remember(QStringLiteral("Laptop"), laptop);
        QCOMPARE(trust.stateOf(name, fingerprint), state);
    }

    // One entry per name and per certificate: a device that renamed itself, or a name that
    // now belongs to another certificate the user chose, replaces what was there.
    void rememberingReplacesTheSameNameOrCertificate()
    {
        KeyValueStore store(newStorePath());
        TrustStore trust(store);
        QSignalSpy changed(&trust, &TrustStore::changed);
        trust.remember(QStringLiteral("Desk"), desk);
        trust.remember(QStringLiteral("Laptop"), laptop);
        trust.remember(QStringLiteral("Desk upstairs"), desk);
        trust.remember(QStringLiteral("Laptop"), stranger);
        QCOMPARE(changed.size(), 4);
        const QList<RememberedDevice> devices = TrustStore(store).devices();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices[0].name, QStringLiteral("Desk upstairs"));
        QCOMPARE(devices[0].fingerprint, desk);
        QCOMPARE(devices[1].name, QStringLiteral("Laptop"));
        QCOMPARE(devices[1].fingerprint, stranger);
        QVERIFY(devices[1].lastSeen.secsTo(QDateTime::currentDateTime()) < 60);
    }

    // Accepting without asking belongs to a certificate: only a peer that presents the marked
    // device's certificate has it, even after the device renames itself; a name alone, in the
    // clear or with another certificate, never does, and a name taken over by another
    // certificate starts unmarked. An entry stored before the flag existed reads as unmarked.
    void acceptingAutomaticallyFollowsTheCertificate()
    {
        KeyValueStore store(newStorePath());
        TrustStore trust(store);
        QVERIFY(!trust.setAutoAccept(desk, true));
        trust.remember(QStringLiteral("Desk"), desk);
        trust.remember(QStringLiteral("Laptop"), laptop);
        QVERIFY(!trust.acceptsAutomatically(desk));
        QSignalSpy changed(&trust, &TrustStore::changed);
        QVERIFY(trust.setAutoAccept(desk, true));
        QVERIFY(trust.setAutoAccept(laptop, true));
        QCOMPARE(changed.size(), 2);
        QVERIFY(TrustStore(store).acceptsAutomatically(desk));
        QVERIFY(!trust.acceptsAutomatically(stranger));
        QVERIFY(!trust.acceptsAutomatically(QString()));

        trust.remember(QStringLiteral("Desk upstairs"), desk);
        QVERIFY(trust.acceptsAutomatically(desk));
        trust.remember(QStringLiteral("Laptop"), stranger);
        QVERIFY(!trust.acceptsAutomatically(stranger));
        QVERIFY(!trust.acceptsAutomatically(laptop));
        QVERIFY(trust.setAutoAccept(desk, false));
        QVERIFY(!trust.acceptsAutomatically(desk));

        QVERIFY(
            store.setTextList(SettingsKeys::RememberedDevices,
                              {QStringLiteral(R"({"name":"Old","fingerprint":"%1"})").arg(desk)}));
        const QList<RememberedDevice> devices = trust.devices();
        QCOMPARE(devices.size(), 1);
        QVERIFY(!devices.first().autoAccept);
        QVERIFY(!devices.first().lastSeen.isValid());
    }

    void forgettingMakesTheDeviceNewAgain()
    {
        KeyValueStore store(newStorePath());
        TrustStore trust(store);
        trust.remember(QStringLiteral("Desk"), desk);
        QVERIFY(!trust.forget(QStringLiteral("Nobody")));
        QVERIFY(trust.forget(QStringLiteral("Desk")));
        QVERIFY(trust.devices().isEmpty());
        QCOMPARE(trust.stateOf(QStringLiteral("Desk"), desk), TrustStore::TrustState::newDevice);
    }

    // The stored texts are read back strictly; a damaged one is left out, the others count.
    void damagedStoredTextsAreSkipped()
    {
        const QString path = newStorePath();
        {
            KeyValueStore store(path);
            TrustStore(store).remember(QStringLiteral("Desk"), desk);
            QStringList texts = store.textList(SettingsKeys::RememberedDevices);
            QVERIFY(
                texts.first().startsWith(QStringLiteral("{\"name\":\"Desk\",\"fingerprint\":")));
            texts << QStringLiteral("not json")
                  << QStringLiteral(R"({"name":"Short","fingerprint":"abc","lastSeen":""})")
                  << QStringLiteral(R"({"name":7,"fingerprint":"%1"})").arg(laptop);
            QVERIFY(store.setTextList(SettingsKeys::RememberedDevices, texts));
        }
        KeyValueStore store(path);
        const QList<RememberedDevice> devices = TrustStore(store).devices();
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices.first().name, QStringLiteral("Desk"));
    }

    void theShownWordsFollowTheState()
    {
        using State = TrustStore::TrustState;
        const QString name = QStringLiteral("Studio Laptop");
        QCOMPARE(TrustStore::describe(State::verified, name, {}),
                 QStringLiteral("Verified device"));
        QCOMPARE(TrustStore::describe(State::newDevice, name, QStringLiteral("123 456")),
                 QStringLiteral("New device · code 123 456"));
        QCOMPARE(TrustStore::describe(State::notEncrypted, name, {}),
                 QStringLiteral("Not encrypted"));
        QCOMPARE(TrustStore::describe(State::impostor, name, {}),
                 QStringLiteral("This is not the Studio Laptop you know"));
    }
};

QTEST_GUILESS_MAIN(TestTrustStore)
#include "tst_truststore.moc"
