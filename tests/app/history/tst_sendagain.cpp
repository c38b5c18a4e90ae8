// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Send Again" from the history against real sockets on loopback: a batch that the receiver
// cut short, stored, read back by the next run of the program, and its files that did not
// arrive sent again, with their folders, to the device found by name or at its address.

#include "app/fixtures/discoveryfixture.h"
#include "app/fixtures/scriptedreceiver.h"
#include "app/history/historymodel.h"
#include "app/history/sendagain.h"
#include "core/services/discoveryservice.h"
#include "core/services/droppeditemsindexer.h"
#include "core/services/filetransferservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingsservice.h"
#include "core/services/transferprotocol.h"
#include "support/networkguard.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One run of the program that sends, on the store file that keeps its history.
struct Sender
{
    explicit Sender(const QString &store)
        : settings(std::make_unique<KeyValueStore>(store))
        , service(&discovery, &settings)
    {
        service.initializeForSending(
            DeviceInfo(u"me"_s, u"Me"_s, u"127.0.0.1"_s, 1, {}, true, u"linux"_s));
    }

    SettingsService settings;
    DiscoveryService discovery;
    FileTransferService service;
};

} // namespace

class TestSendAgain : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("sends batches: run inside `unshare -n` (scripts/test)");
    }

    void sendsWhatDidNotArriveFromTheHistory()
    {
        QVERIFY(writeFile(m_dir.filePath(u"docs/a.txt"_s), "arrives")
                && writeFile(m_dir.filePath(u"docs/b.txt"_s), "refused")
                && writeFile(m_dir.filePath(u"docs/deep/c.txt"_s), "never sent"));
        ScriptedReceiver receiver;
        receiver.play(1, ScriptedReceiver::Next::Fail);
        const DeviceInfo desk(u"desk"_s, u"Quiet Otter"_s, u"127.0.0.1"_s, receiver.port(), {},
                              true, u"linux"_s, true);
        const QString store = m_dir.filePath(u"store.ini"_s);
        {
            Sender first(store);
            QSignalSpy ended(&first.service, &FileTransferService::sendFinished);
            first.service.sendFiles(
                desk, DroppedItemsIndexer::indexDroppedItems({m_dir.filePath(u"docs"_s)}));
            QVERIFY(ended.wait());
        }

        Sender next(store);
        DiscoveryFixture peers;
        peers.addPeer({{u"name"_s, u"Quiet Otter"_s},
                       {u"ip"_s, u"127.0.0.1"_s},
                       {u"port"_s, receiver.port()},
                       {u"folders"_s, true}});
        HistoryModel rows;
        rows.setSource(&next.service);
        QCOMPARE(rows.count(), 1);
        QVERIFY(rows.data(rows.index(0), HistoryModel::SendsAgainRole).toBool());
        const QVariantList records = rows.data(rows.index(0), HistoryModel::RecordsRole).toList();
        SendAgain again;
        again.setPeers(&peers);

        QVERIFY(QFile::remove(m_dir.filePath(u"docs/deep/c.txt"_s)));
        QVERIFY(writeFile(m_dir.filePath(u"docs/b.txt"_s), "changed since"));
        QVERIFY(again.prepare(records));
        QCOMPARE(again.notice(), u"1 file is no longer there and was left out"_s);
        QCOMPARE(again.target().port(), receiver.port());
        receiver.play(9, ScriptedReceiver::Next::Stall);
        QSignalSpy ended(&next.service, &FileTransferService::sendFinished);
        next.service.sendFiles(again.target(), again.files()->sources());
        QVERIFY(ended.wait());
        QCOMPARE(receiver.lastBatch().toList(),
                 (QList<FileEntry> {{u"docs/b.txt"_s, qint64(strlen("changed since"))}}));

        // Nobody heard: the address the batch went to, on the usual port, under its name.
        peers.clearPeers();
        QVERIFY(again.prepare(records));
        QCOMPARE(again.target().ip(), u"127.0.0.1"_s);
        QCOMPARE(again.target().port(), TransferProtocol::port);
        QCOMPARE(again.target().name(), u"Quiet Otter"_s);

        QVERIFY(QFile::remove(m_dir.filePath(u"docs/b.txt"_s)));
        QVERIFY(!again.prepare(records));
        QCOMPARE(again.notice(), u"None of these files are there any more"_s);
        QCOMPARE(again.files()->count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSendAgain)
#include "tst_sendagain.moc"
