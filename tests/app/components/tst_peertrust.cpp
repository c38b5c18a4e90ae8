// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words the window shows about who a peer is, for each state, and the state and code judged
// from a real store of remembered devices.

#include "app/components/peertrust.h"
#include "core/services/keyvaluestore.h"

#include <QTemporaryDir>
#include <QTest>

using State = TrustStore::TrustState;

namespace {

const QString own = QString(64, QLatin1Char('a'));
const QString desk = QString(64, QLatin1Char('d'));
const QString stranger = QString(64, QLatin1Char('f'));

} // namespace

class TestPeerTrust : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordsForEachState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("warns");
        QTest::newRow("verified") << State::verified << QStringLiteral("Verified device")
                                  << QStringLiteral("Verified") << false;
        QTest::newRow("new") << State::newDevice << QStringLiteral("New device · code 123 456")
                             << QStringLiteral("New device · code 123 456") << false;
        QTest::newRow("plain") << State::notEncrypted << QStringLiteral("Not encrypted")
                               << QStringLiteral("Not encrypted") << false;
        QTest::newRow("impostor") << State::impostor
                                  << QStringLiteral("This is not the Studio <b>Laptop</b> you know")
                                  << QStringLiteral("This is not the Studio <b>Laptop</b> you know")
                                  << true;
    }

    void wordsForEachState()
    {
        QFETCH(State, state);
        QFETCH(QString, row);
        QFETCH(QString, mark);
        QFETCH(bool, warns);
        const PeerTrust trust(state, QStringLiteral("Studio <b>Laptop</b>"),
                              QStringLiteral("123 456"));
        QCOMPARE(trust.rowText(), row);
        QCOMPARE(trust.markText(), mark);
        QCOMPARE(trust.warns(), warns);
    }

    // A new device's code is the one both ends show; only a new device has one.
    void judgedByTheRememberedDevices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fingerprint");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("row");
        QTest::newRow("remembered") << QStringLiteral("Desk") << desk << State::verified
                                    << QStringLiteral("Verified device");
        QTest::newRow("new")
            << QStringLiteral("Other") << stranger << State::newDevice
            << QStringLiteral("New device · code %1").arg(TrustStore::pairingCode(own, stranger));
        QTest::newRow("plain stranger") << QStringLiteral("Other") << QString()
                                        << State::notEncrypted << QStringLiteral("Not encrypted");
        QTest::newRow("another certificate")
            << QStringLiteral("Desk") << stranger << State::impostor
            << QStringLiteral("This is not the Desk you know");
        QTest::newRow("remembered name in the clear")
            << QStringLiteral("Desk") << QString() << State::impostor
            << QStringLiteral("This is not the Desk you know");
    }

    void judgedByTheRememberedDevices()
    {
        QTemporaryDir dir;
        KeyValueStore store(dir.filePath(QStringLiteral("store.ini")));
        TrustStore remembered(store);
        remembered.remember(QStringLiteral("Desk"), desk);

        QFETCH(QString, name);
        QFETCH(QString, fingerprint);
        QFETCH(State, state);
        QFETCH(QString, row);
        const PeerTrust trust = PeerTrust::of(remembered, own, name, fingerprint);
        QCOMPARE(trust.state(), state);
        QCOMPARE(trust.rowText(), row);
    }
};

QTEST_GUILESS_MAIN(TestPeerTrust)
#include "tst_peertrust.moc"
