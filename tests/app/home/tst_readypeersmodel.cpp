// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The marks of the ready peers: who each is, from a real transfer service's remembered devices,
// and the marks told again once a device is remembered.

#include "app/home/readypeersmodel.h"
#include "core/services/discoveryservice.h"
#include "core/services/filetransferservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingsservice.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString desk(64, u'd');

DeviceInfo peer(const QString &id, const QString &name, const QString &fingerprint)
{
    return DeviceInfo(id, name, u"127.0.0.1"_s, 53317, {}, true, u"linux"_s, false, fingerprint);
}

} // namespace

class TestReadyPeersModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachPeerIsMarked()
    {
        QTemporaryDir dir;
        SettingsService settings(std::make_unique<KeyValueStore>(dir.filePath(u"store.ini"_s)));
        DiscoveryService discovery;
        FileTransferService service(&discovery, &settings);
        service.trustStore()->remember(u"Desk"_s, desk);

        ReadyPeersModel model;
        const QList<DeviceInfo> peers {
            peer(u"1"_s, u"Desk"_s, desk), peer(u"2"_s, u"Desk"_s, QString(64, u'e')),
            peer(u"3"_s, u"Laptop"_s, QString(64, u'f')), peer(u"4"_s, u"Phone"_s, QString())};
        model.setPeers(peers);
        const auto mark = [&model](int row) {
            return model.data(model.index(row), ReadyPeersModel::TrustMarkRole);
        };
        const auto warns = [&model](int row) {
            return model.data(model.index(row), ReadyPeersModel::TrustWarnsRole);
        };
        QCOMPARE(mark(0), QVariant(QString()));

        model.setTransferService(&service);
        QCOMPARE(mark(0), QVariant(u"Verified"_s));
        QCOMPARE(mark(1), QVariant(u"This is not the Desk you know"_s));
        QCOMPARE(warns(1), QVariant(true));
        QCOMPARE(mark(2),
                 QVariant(u"New device · code "_s
                          + TrustStore::pairingCode(service.ownFingerprint(), QString(64, u'f'))));
        QCOMPARE(mark(3), QVariant(u"Not encrypted"_s));
        for (int row : {0, 2, 3})
            QCOMPARE(warns(row), QVariant(false));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        service.trustStore()->remember(u"Laptop"_s, QString(64, u'f'));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(mark(2), QVariant(u"Verified"_s));
    }
};

QTEST_GUILESS_MAIN(TestReadyPeersModel)
#include "tst_readypeersmodel.moc"
