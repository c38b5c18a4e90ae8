// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The list models behind the home and receive screens: which records and peers they pick, how
// they follow the service's announcements row by row without reading its list again, that a
// record's change redraws its own row only, and that a running row's speed moves on with time.

#include "app/components/batchmodel.h"
#include "app/fixtures/transferlistfixture.h"
#include "app/history/finishedtransfersmodel.h"
#include "app/home/incomingtransfersmodel.h"
#include "app/home/readypeersmodel.h"
#include "core/models/incomingrequest.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// Every signal a model emits about its rows, as text: "changed 2-2 device,ip", "moved 0 to 5",
// "inserted 1-2", "removed 0-0", "reset".
class ModelSignals
{
public:
    explicit ModelSignals(QAbstractItemModel &model)
        : m_model(model)
    {
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged, &m_context,
            [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                QStringList names;
                for (const int role : roles)
                    names << QString::fromUtf8(m_model.roleNames().value(role));
                m_seen << QStringLiteral("changed %1-%2 %3")
                              .arg(first.row())
                              .arg(last.row())
                              .arg(names.join(QLatin1Char(',')));
            });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                             m_seen << QStringLiteral("moved %1 to %2").arg(first).arg(to);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             m_seen << QStringLiteral("inserted %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             m_seen << QStringLiteral("removed %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_seen << QStringLiteral("reset"); });
    }

    QStringList all() const { return m_seen; }

private:
    QAbstractItemModel &m_model;
    QObject m_context;
    QStringList m_seen;
};

class TestTransferListModels : public QObject
{
    Q_OBJECT

private:
    static TransferItem *record(TransferListFixture &list, const QString &direction,
                                const QString &status)
    {
        return list.add({{QStringLiteral("fileName"), QStringLiteral("f.bin")},
                         {QStringLiteral("fileSize"), 10},
                         {QStringLiteral("direction"), direction},
                         {QStringLiteral("status"), status}});
    }

    static DeviceInfo peer(const QString &id, const QString &name, bool receiving)
    {
        return DeviceInfo(id, name, QStringLiteral("10.0.0.9"), 45679, {}, receiving,
                          QStringLiteral("linux"));
    }

private Q_SLOTS:
    void incomingPicksReceivingTransfersThatAreWaitingOrRunning_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("listed");
        const QString in = QStringLiteral("receiving");
        const QString out = QStringLiteral("sending");
        QTest::newRow("receiving pending") << in << QStringLiteral("pending") << true;
        QTest::newRow("receiving inProgress") << in << QStringLiteral("inProgress") << true;
        QTest::newRow("receiving completed") << in << QStringLiteral("completed") << false;
        QTest::newRow("receiving failed") << in << QStringLiteral("failed") << false;
        QTest::newRow("receiving cancelled") << in << QStringLiteral("cancelled") << false;
        QTest::newRow("sending inProgress") << out << QStringLiteral("inProgress") << false;
        QTest::newRow("sending pending") << out << QStringLiteral("pending") << false;
    }

    void incomingPicksReceivingTransfersThatAreWaitingOrRunning()
    {
        QFETCH(QString, direction);
        QFETCH(QString, status);
        QFETCH(bool, listed);
        TransferListFixture list;
        record(list, direction, status);
        IncomingTransfersModel model;
        model.setSource(&list);
        QCOMPARE(model.count(), listed ? 1 : 0);
    }

    // Rows come and go where the list announces them, in one step per run of neighbours; the
    // list is read once, when the model is given it, and never again.
    void rowsFollowTheListAnnouncements()
    {
        TransferListFixture list;
        TransferItem *first = record(list, QStringLiteral("receiving"), QStringLiteral("pending"));
        TransferItem *second = record(list, QStringLiteral("sending"), QStringLiteral("completed"));
        TransferListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(&list);
        QCOMPARE(model.records(), (QList<TransferItem *> {second, first}));
        const int reads = list.reads();
        ModelSignals seen(model);

        TransferItem *third = record(list, QStringLiteral("receiving"), QStringLiteral("pending"));
        TransferItem *fourth = record(list, QStringLiteral("receiving"), QStringLiteral("failed"));
        QCOMPARE(model.records(), (QList<TransferItem *> {fourth, third, second, first}));
        list.removeTransfers({fourth->id(), second->id(), first->id()});
        QCOMPARE(model.records(), QList<TransferItem *> {third});
        for (int i = 0; i < 100; ++i)
            list.notify();
        list.clearAll();
        QCOMPARE(seen.all(),
                 (QStringList {QStringLiteral("inserted 0-0"), QStringLiteral("inserted 0-0"),
                               QStringLiteral("removed 2-3"), QStringLiteral("removed 0-0"),
                               QStringLiteral("removed 0-0")}));
        QCOMPARE(model.count(), 0);
        QTest::qWait(3 * FrameThrottle::frameIntervalMs);
        QCOMPARE(list.reads(), reads);
    }

    // However often a record changes within a frame, its row gets one dataChanged after the
    // frame, for that row alone; the status, speed and time left are named only when the
    // status moved on.
    void aRecordChangeRedrawsItsOwnRowOnce()
    {
        TransferListFixture list;
        QList<TransferItem *> records;
        for (int i = 0; i < 3; ++i)
            records.prepend(record(list, QStringLiteral("receiving"), QStringLiteral("pending")));
        TransferListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(&list);
        ModelSignals seen(model);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        for (int bytes = 1; bytes <= 5; ++bytes)
            list.setBytes(records.at(1), bytes);
        QCOMPARE(changed.size(), 0);
        QVERIFY(changed.wait(1000));
        list.setStatus(records.at(2), QStringLiteral("inProgress"));
        model.flush();
        QTest::qWait(3 * FrameThrottle::frameIntervalMs);
        QCOMPARE(seen.all(),
                 (QStringList {QStringLiteral("changed 1-1 record"),
                               QStringLiteral("changed 2-2 record,status,speedLabel,etaLabel")}));
    }

    // While a row is in progress its speed and time left are told again every 300 ms, with
    // nothing else; once no row runs, nothing is told and no timer runs.
    void labelsAreToldAgainWhileARowRuns()
    {
        qint64 now = 1'000'000;
        SpeedEstimate::setClock([&now] { return now; });
        const auto restoreClock = qScopeGuard([] { SpeedEstimate::setClock({}); });
        TransferListFixture list;
        record(list, QStringLiteral("receiving"), QStringLiteral("pending"));
        TransferItem *running =
            record(list, QStringLiteral("receiving"), QStringLiteral("inProgress"));
        record(list, QStringLiteral("sending"), QStringLiteral("completed"));
        TransferListModel model;
        model.setSource(&list);
        QCOMPARE(model.data(model.index(1), TransferListModel::SpeedLabelRole).toString(),
                 QStringLiteral("\u2014"));
        now += 1000;
        list.setBytes(running, 5);
        model.flush();
        ModelSignals seen(model);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(changed.wait(TransferListModel::labelIntervalMs * 3));
        QCOMPARE(seen.all(), QStringList {QStringLiteral("changed 1-1 speedLabel,etaLabel")});
        QCOMPARE(model.data(model.index(1), TransferListModel::SpeedLabelRole).toString(),
                 QStringLiteral("5 B/s"));
        QCOMPARE(model.data(model.index(1), TransferListModel::EtaLabelRole).toString(),
                 QStringLiteral("1s"));

        list.setStatus(running, QStringLiteral("completed"));
        model.flush();
        changed.clear();
        QVERIFY(!changed.wait(TransferListModel::labelIntervalMs * 2));
    }

    // The Receive tab's proxy follows the list: a record it selects comes in at its place
    // among the selected ones, others stay out, and a removed one leaves.
    void incomingFollowsTheList()
    {
        TransferListFixture list;
        TransferItem *older = record(list, QStringLiteral("receiving"), QStringLiteral("pending"));
        IncomingTransfersModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(&list);
        QSignalSpy counted(&model, &TransferFilterModel::countChanged);
        record(list, QStringLiteral("sending"), QStringLiteral("inProgress"));
        record(list, QStringLiteral("receiving"), QStringLiteral("completed"));
        QCOMPARE(model.records(), QList<TransferItem *> {older});
        TransferItem *newer =
            record(list, QStringLiteral("receiving"), QStringLiteral("inProgress"));
        QCOMPARE(model.records(), (QList<TransferItem *> {newer, older}));
        QCOMPARE(model.data(model.index(0, 0), TransferListModel::TransferIdRole).toString(),
                 newer->id());
        list.removeTransfer(older->id());
        QCOMPARE(model.records(), QList<TransferItem *> {newer});
        QCOMPARE(counted.size(), 2);
    }

    // A record that ends leaves the home screen's list at the next frame by itself, the rows
    // around it untouched.
    void anEndedRecordLeavesWithoutTheListChanging()
    {
        TransferListFixture list;
        TransferItem *first = record(list, QStringLiteral("receiving"), QStringLiteral("pending"));
        TransferItem *second =
            record(list, QStringLiteral("receiving"), QStringLiteral("inProgress"));
        TransferItem *third = record(list, QStringLiteral("receiving"), QStringLiteral("pending"));
        IncomingTransfersModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(&list);
        const int reads = list.reads();
        ModelSignals seen(model);
        list.setStatus(second, QStringLiteral("completed"));
        QTRY_COMPARE(model.records(), (QList<TransferItem *> {third, first}));
        QCOMPARE(seen.all(), QStringList {QStringLiteral("removed 1-1")});
        QCOMPARE(list.reads(), reads);
    }

    // A record that comes to be selected, at the next frame after it changed, takes its place in
    // the list's order, not the end.
    void aRecordThatComesToBeSelectedTakesItsPlace()
    {
        TransferListFixture list;
        TransferItem *oldest =
            record(list, QStringLiteral("receiving"), QStringLiteral("completed"));
        TransferItem *running =
            record(list, QStringLiteral("receiving"), QStringLiteral("inProgress"));
        TransferItem *newest = record(list, QStringLiteral("sending"), QStringLiteral("failed"));
        FinishedTransfersModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(&list);
        QCOMPARE(model.records(), (QList<TransferItem *> {newest, oldest}));
        ModelSignals seen(model);
        list.setStatus(running, QStringLiteral("completed"));
        QTRY_COMPARE(model.records(), (QList<TransferItem *> {newest, running, oldest}));
        QCOMPARE(seen.all(), QStringList {QStringLiteral("inserted 1-1")});
    }

    // A batch given its records directly follows them without any list, and sums them up.
    void aBatchGivenItsRecordsSumsThemUp()
    {
        TransferListFixture list;
        TransferItem *other =
            record(list, QStringLiteral("receiving"), QStringLiteral("inProgress"));
        TransferItem *a = record(list, QStringLiteral("receiving"), QStringLiteral("inProgress"));
        TransferItem *b = record(list, QStringLiteral("receiving"), QStringLiteral("pending"));
        BatchModel batch;
        QSignalSpy summary(&batch, &BatchModel::summaryChanged);
        batch.setRecords({a, b});
        QCOMPARE(batch.records(), (QList<TransferItem *> {a, b}));
        QCOMPARE(batch.total(), 2);
        QCOMPARE(batch.completed(), 0);

        summary.clear();
        list.setBytes(a, 10);
        list.setStatus(a, QStringLiteral("completed"));
        list.setStatus(other, QStringLiteral("completed"));
        QVERIFY(summary.wait(1000));
        QCOMPARE(summary.size(), 1);
        QCOMPARE(batch.completed(), 1);
        QCOMPARE(batch.overallProgress(), 0.5);
        QVERIFY(!batch.allDone());

        list.setStatus(b, QStringLiteral("cancelled"));
        QTRY_VERIFY(batch.allDone());
        QCOMPARE(batch.phase(), BatchModel::Phase::Interrupted);
        QCOMPARE(batch.count(), 2);
    }

    // While the batch moves its speed and time left are read again with time alone, so that a
    // stall shows.
    void aBatchReadsItsSpeedAgainWhileItMoves()
    {
        qint64 now = 1'000'000;
        SpeedEstimate::setClock([&now] { return now; });
        const auto restoreClock = qScopeGuard([] { SpeedEstimate::setClock({}); });
        TransferListFixture list;
        TransferItem *a = record(list, QStringLiteral("receiving"), QStringLiteral("inProgress"));
        BatchModel batch;
        batch.setRecords({a});
        QVERIFY(batch.moving());
        QCOMPARE(batch.speedLabel(), QStringLiteral("\u2014"));
        now += 1000;
        list.setBytes(a, 5);
        QTRY_COMPARE(batch.speedLabel(), QStringLiteral("5 B/s"));
        QCOMPARE(batch.remainingLabel(), QStringLiteral("1s"));

        QSignalSpy speed(&batch, &BatchModel::speedChanged);
        now += 1000;
        QVERIFY(speed.wait(BatchModel::speedReadIntervalMs * 3));
        QCOMPARE(batch.speedLabel(), QStringLiteral("\u2014"));
    }

    // A batch that follows a request accepted a moment ago counts the request's files before
    // the receiving engine has made any record, and takes the records once reported (also when
    // that came first); a receive that ended before it made any record ends the batch with
    // none received, so that the screen can be closed.
    void aFollowedBatchCountsTheRequestUntilItsRecordsCome_data()
    {
        QTest::addColumn<QString>("report");
        QTest::newRow("records reported later") << QStringLiteral("later");
        QTest::newRow("records reported first") << QStringLiteral("first");
        QTest::newRow("ended without records") << QStringLiteral("none");
    }

    void aFollowedBatchCountsTheRequestUntilItsRecordsCome()
    {
        QFETCH(QString, report);
        TransferListFixture list;
        IncomingRequest request(QStringLiteral("Alder"),
                                {{QStringLiteral("a.bin"), 10}, {QStringLiteral("b.bin"), 10}});
        QVERIFY(request.accept());
        const QList<TransferItem *> records {
            record(list, QStringLiteral("receiving"), QStringLiteral("inProgress")),
            record(list, QStringLiteral("receiving"), QStringLiteral("pending"))};
        BatchModel batch;
        if (report == QStringLiteral("first"))
            request.reportBatch(records);
        batch.follow(&request);
        if (report != QStringLiteral("first")) {
            QCOMPARE(batch.count(), 0);
            QCOMPARE(batch.filesLabel(), QStringLiteral("0 / 2 files"));
            QCOMPARE(batch.bytesLabel(), QStringLiteral("0 B / 20 B"));
            QVERIFY(!batch.allDone());
            QCOMPARE(batch.phase(), BatchModel::Phase::Running);
            request.reportBatch(report == QStringLiteral("none") ? QList<TransferItem *> {}
                                                                 : records);
        }
        QCOMPARE(batch.total(), 2);
        QCOMPARE(batch.completed(), 0);
        if (report == QStringLiteral("none")) {
            QCOMPARE(batch.count(), 0);
            QVERIFY(batch.allDone());
            QCOMPARE(batch.phase(), BatchModel::Phase::Interrupted);
            return;
        }
        // Newest first, as the transfer list holds a received batch.
        QCOMPARE(batch.records(), QList<TransferItem *>(records.crbegin(), records.crend()));
        QVERIFY(!batch.allDone());
        list.setBytes(records.at(0), 10);
        list.setStatus(records.at(0), QStringLiteral("completed"));
        QTRY_COMPARE(batch.completed(), 1);
    }

    void readyPeersAreThoseReceivingInTheirOrder()
    {
        ReadyPeersModel model;
        model.setPeers({peer(QStringLiteral("a"), QStringLiteral("Alder"), true),
                        peer(QStringLiteral("b"), QStringLiteral("Birch"), false),
                        peer(QStringLiteral("c"), QStringLiteral("Cedar"), true)});
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.data(model.index(0), ReadyPeersModel::NameRole).toString(),
                 QStringLiteral("Alder"));
        QCOMPARE(model.data(model.index(1), ReadyPeersModel::NameRole).toString(),
                 QStringLiteral("Cedar"));

        // A peer that stops receiving leaves; one that starts joins in its place by name.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setPeers({peer(QStringLiteral("a"), QStringLiteral("Alder"), false),
                        peer(QStringLiteral("b"), QStringLiteral("Birch"), true),
                        peer(QStringLiteral("c"), QStringLiteral("Cedar"), true)});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.data(model.index(0), ReadyPeersModel::NameRole).toString(),
                 QStringLiteral("Birch"));
        QCOMPARE(model.data(model.index(0), ReadyPeersModel::DeviceRole).value<DeviceInfo>().id(),
                 QStringLiteral("b"));
    }

    // Neighbouring rows that leave or arrive together do so in one step each, and the rows
    // that stay keep their order.
    void neighbouringRowsChangeInRuns()
    {
        const auto ready = [](const QString &id) {
            return peer(id, id, true);
        };
        ReadyPeersModel model;
        model.setPeers({ready(QStringLiteral("a")), ready(QStringLiteral("b")),
                        ready(QStringLiteral("c")), ready(QStringLiteral("d")),
                        ready(QStringLiteral("e"))});
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.setPeers({ready(QStringLiteral("a")), ready(QStringLiteral("x")),
                        ready(QStringLiteral("y")), ready(QStringLiteral("e")),
                        ready(QStringLiteral("z"))});

        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(removed.first().at(2).toInt(), 3);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(0).at(2).toInt(), 2);
        QCOMPARE(inserted.at(1).at(1).toInt(), 4);
        QCOMPARE(inserted.at(1).at(2).toInt(), 4);
        QStringList names;
        for (int row = 0; row < model.count(); ++row)
            names << model.data(model.index(row), ReadyPeersModel::NameRole).toString();
        QCOMPARE(names,
                 (QStringList {QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y"),
                               QStringLiteral("e"), QStringLiteral("z")}));
    }

    // The same peers heard again, only later, change no row: a view redraws nothing.
    void peersHeardAgainChangeNoRow()
    {
        QList<DeviceInfo> peers;
        for (const char *id : {"a", "b", "c", "d"})
            peers.append(peer(QString::fromLatin1(id), QString::fromLatin1(id), true));
        ReadyPeersModel model;
        model.setPeers(peers);
        ModelSignals spy(model);
        for (DeviceInfo &again : peers)
            again = again.copyWith({}, QDateTime::currentDateTime().addSecs(2));
        model.setPeers(peers);
        QCOMPARE(spy.all(), QStringList {});
        QCOMPARE(
            model.data(model.index(2), ReadyPeersModel::DeviceRole).value<DeviceInfo>().lastSeen(),
            peers.at(2).lastSeen());
    }

    // A peer that announces something new changes its own row and no other: the roles that
    // show what changed, and a move of that row alone when its name sorts it elsewhere.
    void aChangedPeerChangesItsRowAlone_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ips");
        QTest::addColumn<QStringList>("signalsSeen");
        const QStringList names {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                 QStringLiteral("d"), QStringLiteral("e")};
        const QStringList ips(5, QStringLiteral("10.0.0.9"));
        const auto with = [](QStringList list, int row, const char *value) {
            list[row] = QString::fromLatin1(value);
            return list;
        };
        QTest::newRow("renamed in place")
            << with(names, 2, "c2") << ips
            << QStringList {QStringLiteral("changed 2-2 device,name,trustMark,trustWarns")};
        QTest::newRow("new address") << names << with(ips, 1, "10.0.0.7")
                                     << QStringList {QStringLiteral("changed 1-1 device,ip")};
        QTest::newRow("renamed from first to last")
            << with(names, 0, "z") << ips
            << QStringList {QStringLiteral("moved 0 to 5"),
                            QStringLiteral("changed 4-4 device,name,trustMark,trustWarns")};
        QTest::newRow("renamed from last to first")
            << with(names, 4, "0") << ips
            << QStringList {QStringLiteral("moved 4 to 0"),
                            QStringLiteral("changed 0-0 device,name,trustMark,trustWarns")};
    }

    void aChangedPeerChangesItsRowAlone()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, ips);
        QFETCH(QStringList, signalsSeen);
        const QStringList ids {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("d"), QStringLiteral("e")};
        const auto peers = [&ids](const QStringList &peerNames, const QStringList &peerIps) {
            QList<DeviceInfo> list;
            for (int i = 0; i < ids.size(); ++i)
                list.append(DeviceInfo(ids.at(i), peerNames.at(i), peerIps.at(i), 45679, {}, true,
                                       QStringLiteral("linux")));
            std::sort(list.begin(), list.end(),
                      [](const DeviceInfo &a, const DeviceInfo &b) { return a.name() < b.name(); });
            return list;
        };
        ReadyPeersModel model;
        model.setPeers(peers(ids, QStringList(5, QStringLiteral("10.0.0.9"))));
        ModelSignals spy(model);
        model.setPeers(peers(names, ips));
        QCOMPARE(spy.all(), signalsSeen);
        QStringList shown;
        for (int row = 0; row < model.count(); ++row)
            shown << model.data(model.index(row), ReadyPeersModel::NameRole).toString();
        names.sort();
        QCOMPARE(shown, names);
    }
};

QTEST_MAIN(TestTransferListModels)
#include "tst_transferlistmodels.moc"
