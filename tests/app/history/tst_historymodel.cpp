// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history screen's rows: one a batch, made of what the stored history keeps and nothing
// more; what a row says of its batch (when, how many, how it ended, with whom); a device named
// by its address once its name is known; rows that change only when what they show changed.

#include "app/fixtures/discoveryfixture.h"
#include "app/fixtures/transferlistfixture.h"
#include "app/history/historymodel.h"
#include "app/history/peernames.h"
#include "core/services/transferhistory.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime s_morning(QDate(2025, 3, 14), QTime(9, 5, 30));

// A finished record at the front of the list.
TransferItem *add(TransferListFixture &list, const QString &batch, const QString &status,
                  QVariantMap fields = {})
{
    fields.insert(QStringLiteral("batchId"), batch);
    fields.insert(QStringLiteral("status"), status);
    if (!fields.contains(QStringLiteral("fileName")))
        fields.insert(QStringLiteral("fileName"), QStringLiteral("f.bin"));
    if (!fields.contains(QStringLiteral("startTime")))
        fields.insert(QStringLiteral("startTime"), s_morning);
    return list.add(fields);
}

QStringList keys(const HistoryModel &model)
{
    QStringList keys;
    for (const HistoryBatch &batch : model.batches())
        keys.append(batch.key);
    return keys;
}

qsizetype recordsShown(const HistoryModel &model)
{
    qsizetype shown = 0;
    for (const HistoryBatch &batch : model.batches())
        shown += batch.records.size();
    return shown;
}

DeviceInfo device(const QString &name, const QString &ip)
{
    return DeviceInfo(name, name, ip, 45679, {}, true, QStringLiteral("linux"));
}

} // namespace

class TestHistoryModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A batch's records make one row wherever they stand, newest batch first; a record stored
    // before batches were recorded is a row of its own; unfinished records are not shown.
    void oneRowABatch()
    {
        TransferListFixture list;
        TransferItem *legacyOld = add(list, {}, QStringLiteral("completed"));
        TransferItem *legacyNew = add(list, {}, QStringLiteral("failed"));
        TransferItem *sentFirst = add(list, QStringLiteral("sent"), QStringLiteral("completed"));
        TransferItem *sentLast = add(list, QStringLiteral("sent"), QStringLiteral("failed"));
        add(list, QStringLiteral("running"), QStringLiteral("inProgress"));
        TransferItem *received = add(list, QStringLiteral("got"), QStringLiteral("cancelled"));
        HistoryModel model;
        model.setSource(&list);

        QCOMPARE(keys(model),
                 (QStringList {QStringLiteral("got"), QStringLiteral("sent"), legacyNew->id(),
                               legacyOld->id()}));
        const QList<HistoryBatch> batches = model.batches();
        QCOMPARE(batches.at(0).records, QList<TransferItem *> {received});
        QCOMPARE(batches.at(1).records, (QList<TransferItem *> {sentLast, sentFirst}));
        QCOMPARE(model.rowCount(), 4);
        const QModelIndex sent = model.index(1);
        QCOMPARE(model.idsOf(1), (QStringList {sentLast->id(), sentFirst->id()}));
        QCOMPARE(model.data(sent, HistoryModel::RecordsRole).toList().size(), 2);
    }

    // However many finished records the list holds (a run adds to what was loaded), the rows
    // hold the ones the stored history keeps: the hundred newest.
    void neverMoreThanTheHistoryHolds()
    {
        TransferListFixture list;
        for (int i = 0; i < 150; ++i)
            add(list, QStringLiteral("big"), QStringLiteral("completed"));
        for (int i = 0; i < 20; ++i)
            add(list, {}, QStringLiteral("completed"));
        HistoryModel model;
        model.setSource(&list);
        QCOMPARE(list.transfers().size(), 170);
        QCOMPARE(model.rowCount(), 21);
        QCOMPARE(recordsShown(model), TransferHistory::Limit);
        QCOMPARE(model.batches().last().records.size(), 80);

        // Removing that batch removes all of it: no older part of it shows up in its place.
        QCOMPARE(model.idsOf(20).size(), 150);
        list.removeTransfers(model.idsOf(20));
        model.refresh();
        QCOMPARE(model.rowCount(), 20);
        QCOMPARE(list.transfers().size(), 20);
    }

    void summary_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("outcomeLabel");
        QTest::addColumn<int>("outcome");

        const QString done = QStringLiteral("completed");
        const QString failed = QStringLiteral("failed");
        const QString cancelled = QStringLiteral("cancelled");
        const auto status = [](TransferStatus value) {
            return int(value);
        };
        QTest::newRow("one file") << QStringList {done} << QStringLiteral("pic1(1).jpg  ·  1.0 KB")
                                  << QStringLiteral("Done") << status(TransferStatus::completed);
        QTest::newRow("all done") << QStringList {done, done, done}
                                  << QStringLiteral("3 files  ·  3.0 KB") << QStringLiteral("Done")
                                  << status(TransferStatus::completed);
        QTest::newRow("all failed")
            << QStringList {failed, failed} << QStringLiteral("2 files  ·  2.0 KB")
            << QStringLiteral("Failed") << status(TransferStatus::failed);
        QTest::newRow("all cancelled")
            << QStringList {cancelled, cancelled} << QStringLiteral("2 files  ·  2.0 KB")
            << QStringLiteral("Cancelled") << status(TransferStatus::cancelled);
        QTest::newRow("some failed, some cancelled")
            << QStringList {done, failed, cancelled, failed} << QStringLiteral("4 files  ·  4.0 KB")
            << QStringLiteral("2 failed") << status(TransferStatus::failed);
        QTest::newRow("some cancelled")
            << QStringList {done, cancelled, done} << QStringLiteral("3 files  ·  3.0 KB")
            << QStringLiteral("1 cancelled") << status(TransferStatus::cancelled);
    }

    // What a row says: the saved name and size of a single file, else how many and how much;
    // how the batch ended; when its first file started, in local time; the peer.
    void summary()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QString, summary);
        QFETCH(QString, outcomeLabel);
        QFETCH(int, outcome);

        TransferListFixture list;
        for (qsizetype i = 0; i < statuses.size(); ++i)
            add(list, QStringLiteral("b"), statuses.at(i),
                {{QStringLiteral("fileName"), QStringLiteral("pic1.jpg")},
                 {QStringLiteral("fileSize"), 1024},
                 {QStringLiteral("peerName"), QStringLiteral("Quiet Otter")},
                 {QStringLiteral("savePath"), QStringLiteral("/r/pic1(1).jpg")},
                 {QStringLiteral("startTime"), s_morning.addSecs(60 * (5 - i))}});
        HistoryModel model;
        model.setSource(&list);
        const QModelIndex row = model.index(0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(row, HistoryModel::SummaryRole).toString(), summary);
        QCOMPARE(model.data(row, HistoryModel::OutcomeLabelRole).toString(), outcomeLabel);
        QCOMPARE(model.data(row, HistoryModel::OutcomeRole).toInt(), outcome);
        // The first file added is the one that started last.
        const qsizetype earliest = 10 - (statuses.size() - 1);
        QCOMPARE(model.data(row, HistoryModel::WhenRole).toString(),
                 QStringLiteral("14 Mar 2025, 09:%1").arg(earliest, 2, 10, QLatin1Char('0')));
        QCOMPARE(model.data(row, HistoryModel::PeerNameRole).toString(),
                 QStringLiteral("Quiet Otter"));
        QCOMPARE(model.data(row, HistoryModel::DirectionRole).toInt(),
                 int(TransferDirection::receiving));
    }

    // A count in the thousands is written with a separator.
    void largeCountsAreGrouped()
    {
        HistoryBatch batch;
        QObject owner;
        for (int i = 0; i < 1234; ++i)
            batch.records.append(new TransferItem({.status = TransferStatus::failed}, &owner));
        batch.failed = 1000;
        batch.cancelled = 234;
        QCOMPARE(batch.summary(), QStringLiteral("1,234 files  ·  0 B"));
        QCOMPARE(batch.outcomeLabel(), QStringLiteral("1,000 failed"));
    }

    void peerNames_data()
    {
        QTest::addColumn<QString>("peerName");
        QTest::addColumn<QList<DeviceInfo>>("heard");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QString>("shown");

        const QString address = QStringLiteral("10.0.0.9");
        const QString otter = QStringLiteral("Quiet Otter");
        const QList<DeviceInfo> none;
        QTest::newRow("named by its address, unknown")
            << address << none << QStringList() << address;
        QTest::newRow("heard at that address")
            << address << QList<DeviceInfo> {device(otter, address)} << QStringList() << otter;
        QTest::newRow("another address heard")
            << address << QList<DeviceInfo> {device(otter, QStringLiteral("10.0.0.8"))}
            << QStringList() << address;
        QTest::newRow("two devices at that address")
            << address
            << QList<DeviceInfo> {device(otter, address), device(QStringLiteral("Desk"), address)}
            << QStringList {QStringLiteral("Desk")} << address;
        QTest::newRow("the newest record that named it")
            << address << none << QStringList {QStringLiteral("Desk"), QStringLiteral("Old Desk")}
            << QStringLiteral("Desk");
        QTest::newRow("discovery before the records")
            << address << QList<DeviceInfo> {device(otter, address)}
            << QStringList {QStringLiteral("Desk")} << otter;
        QTest::newRow("named by a name of its own")
            << QStringLiteral("Amber Heron") << QList<DeviceInfo> {device(otter, address)}
            << QStringList() << QStringLiteral("Amber Heron");
    }

    // A send to a typed address is recorded under the address; the history names the device
    // once that is known, from what discovery hears now or from a record that named it.
    void peerNames()
    {
        QFETCH(QString, peerName);
        QFETCH(QList<DeviceInfo>, heard);
        QFETCH(QStringList, named);
        QFETCH(QString, shown);

        TransferListFixture list;
        for (qsizetype i = named.size() - 1; i >= 0; --i)
            add(list, QStringLiteral("earlier%1").arg(i), QStringLiteral("completed"),
                {{QStringLiteral("peerName"), named.at(i)},
                 {QStringLiteral("peerIp"), QStringLiteral("10.0.0.9")}});
        TransferItem *sent = add(list, QStringLiteral("typed"), QStringLiteral("completed"),
                                 {{QStringLiteral("direction"), QStringLiteral("sending")},
                                  {QStringLiteral("peerName"), peerName},
                                  {QStringLiteral("peerIp"), QStringLiteral("10.0.0.9")}});
        QCOMPARE(PeerNames(heard, list.transfers()).shown(*sent), shown);
    }

    // The model follows the peers: a device heard at the address renames the row, and a
    // beacon that changes nothing shown changes no row.
    void rowsChangeOnlyWhenWhatTheyShowChanged()
    {
        TransferListFixture list;
        DiscoveryFixture discovery;
        add(list, QStringLiteral("old"), QStringLiteral("completed"));
        add(list, QStringLiteral("typed"), QStringLiteral("completed"),
            {{QStringLiteral("direction"), QStringLiteral("sending")},
             {QStringLiteral("peerName"), QStringLiteral("10.0.0.5")},
             {QStringLiteral("peerIp"), QStringLiteral("10.0.0.5")}});
        HistoryModel model;
        model.setSource(&list);
        model.setPeers(&discovery);
        model.setOpen(1, true);
        QCOMPARE(model.data(model.index(0), HistoryModel::PeerNameRole).toString(),
                 QStringLiteral("10.0.0.5"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        discovery.addPeer({{QStringLiteral("name"), QStringLiteral("Elsewhere")},
                           {QStringLiteral("ip"), QStringLiteral("10.0.0.7")}});
        QTest::qWait(50);
        QCOMPARE(changed.size(), 0);

        discovery.addPeer({{QStringLiteral("name"), QStringLiteral("Quiet Otter")},
                           {QStringLiteral("ip"), QStringLiteral("10.0.0.5")}});
        QTRY_COMPARE(model.data(model.index(0), HistoryModel::PeerNameRole).toString(),
                     QStringLiteral("Quiet Otter"));

        // A new batch comes in at the front; the rows that stay keep their place and the open
        // one stays open.
        add(list, QStringLiteral("new"), QStringLiteral("completed"));
        QTRY_COMPARE(model.rowCount(), 3);
        QCOMPARE(
            keys(model),
            (QStringList {QStringLiteral("new"), QStringLiteral("typed"), QStringLiteral("old")}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(reset.size(), 0);
        QVERIFY(model.data(model.index(2), HistoryModel::OpenRole).toBool());
        QVERIFY(!model.data(model.index(1), HistoryModel::OpenRole).toBool());

        // A batch removed and back is closed again.
        list.removeTransfers(model.idsOf(2));
        QTRY_COMPARE(model.rowCount(), 2);
        add(list, QStringLiteral("old"), QStringLiteral("completed"));
        QTRY_COMPARE(model.rowCount(), 3);
        QVERIFY(!model.data(model.index(0), HistoryModel::OpenRole).toBool());
    }
};

QTEST_GUILESS_MAIN(TestHistoryModel)
#include "tst_historymodel.moc"
