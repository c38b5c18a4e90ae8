// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a received batch stands: counts, phase and overall progress from its records.

#include "core/models/batchsummary.h"
#include "core/models/transferitem.h"

#include <QTest>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(BatchSummary::Phase)

class TestBatchSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summary_data()
    {
        // Each record as "status:bytes/size".
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<BatchSummary::Phase>("phase");
        QTest::addColumn<int>("completed");
        QTest::addColumn<bool>("allDone");
        QTest::addColumn<bool>("anyCancelledOrFailed");
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("percent");
        using P = BatchSummary::Phase;
        const auto records = [](const char *list) {
            return QString::fromLatin1(list).split(QLatin1Char(' '));
        };
        QTest::newRow("none") << QStringList {} << P::Running << 0 << false << false << 0.0 << 0;
        QTest::newRow("running") << records("completed:100/100 inProgress:50/100 pending:0/200")
                                 << P::Running << 1 << false << false << 0.375 << 37;
        QTest::newRow("all completed")
            << records("completed:100/100 completed:100/100 completed:200/200") << P::Complete << 3
            << true << false << 1.0 << 100;
        // The bytes of a file that did not arrive are gone with its partial file.
        QTest::newRow("one failed") << records("completed:100/100 failed:10/100 completed:200/200")
                                    << P::Interrupted << 2 << true << true << 0.75 << 75;
        QTest::newRow("cancelled while running")
            << records("completed:100/100 completed:100/100 cancelled:30/100 cancelled:0/100 "
                       "cancelled:0/100")
            << P::Interrupted << 2 << true << true << 0.4 << 40;
        // A sender that cancels lets the data already on its way arrive before the end: the
        // one file had reached 996 of 1000 bytes when it failed.
        QTest::newRow("failed just before its end")
            << records("failed:996/1000") << P::Interrupted << 0 << true << true << 0.0 << 0;
        QTest::newRow("nearly there is not 100%")
            << records("inProgress:996/1000") << P::Running << 0 << false << false << 0.996 << 99;
        QTest::newRow("whole per cent stays exact")
            << records("inProgress:29/100") << P::Running << 0 << false << false << 0.29 << 29;
        QTest::newRow("all empty files") << records("completed:0/0 completed:0/0") << P::Complete
                                         << 2 << true << false << 0.0 << 0;
        QTest::newRow("more bytes than announced")
            << records("inProgress:300/100") << P::Running << 0 << false << false << 1.0 << 100;
    }

    void summary()
    {
        QFETCH(QStringList, records);
        QFETCH(BatchSummary::Phase, phase);
        QFETCH(int, completed);
        QFETCH(bool, allDone);
        QFETCH(bool, anyCancelledOrFailed);
        QFETCH(double, progress);
        QFETCH(int, percent);

        std::vector<std::unique_ptr<TransferItem>> items;
        QList<TransferItem *> batch;
        for (const QString &record : records) {
            const QStringList parts = record.split(QLatin1Char(':'));
            const QStringList amounts = parts.at(1).split(QLatin1Char('/'));
            items.push_back(std::make_unique<TransferItem>(TransferItem::Fields {
                .id = TransferItem::newId(),
                .fileName = QStringLiteral("f"),
                .fileSize = amounts.at(1).toLongLong(),
                .direction = TransferDirection::receiving,
                .peerName = QStringLiteral("p"),
                .peerIp = QStringLiteral("10.0.0.1"),
                .status = TransferEnums::transferStatusFromStoredName(parts.at(0)).value(),
                .bytesTransferred = amounts.at(0).toLongLong(),
            }));
            batch.append(items.back().get());
        }
        const BatchSummary summary = BatchSummary::of(batch);
        QCOMPARE(summary.total, records.size());
        QCOMPARE(summary.phase, phase);
        QCOMPARE(summary.completed, completed);
        QCOMPARE(summary.allDone, allDone);
        QCOMPARE(summary.allCompleted, phase == BatchSummary::Phase::Complete || records.isEmpty());
        QCOMPARE(summary.anyCancelledOrFailed, anyCancelledOrFailed);
        QCOMPARE(summary.overallProgress, progress);
        QCOMPARE(summary.percent, percent);
    }
};

QTEST_MAIN(TestBatchSummary)
#include "tst_batchsummary.moc"
