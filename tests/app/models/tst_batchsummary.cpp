// Where a received batch stands: counts, phase and overall progress from its records.

#include "app/models/batchsummary.h"
#include "core/models/transferitem.h"

#include <QTest>

#include <memory>
#include <vector>

// Makes the enum known to Qt's meta-type system, through which addColumn and QFETCH pass the
// phase.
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
        // True once every record has ended, whether completed, failed or cancelled, provided there
        // is at least one.
        QTest::addColumn<bool>("allDone");
        QTest::addColumn<bool>("anyCancelledOrFailed");
        QTest::addColumn<double>("progress");
        using P = BatchSummary::Phase;
        // An empty batch is not done, although no record is unfinished, and its progress is 0
        // rather than a division by zero.
        QTest::newRow("none") << QStringList {} << P::Receiving << 0 << false << false << 0.0;
        // Progress weighs bytes, not files: (100 + 50 + 0) / (100 + 100 + 200) = 150 / 400 =
        // 0.375.
        QTest::newRow("running") << QStringList {QStringLiteral("completed:100/100"),
                                                 QStringLiteral("inProgress:50/100"),
                                                 QStringLiteral("pending:0/200")}
                                 << P::Receiving << 1 << false << false << 0.375;
        QTest::newRow("all completed") << QStringList {QStringLiteral("completed:100/100"),
                                                       QStringLiteral("completed:100/100"),
                                                       QStringLiteral("completed:200/200")}
                                       << P::Complete << 3 << true << false << 1.0;
        // Bytes that arrived before the failure still count: (100 + 10 + 200) / 400 = 0.775. The
        // batch is done, yet only two records are completed.
        QTest::newRow("one failed")
            << QStringList {QStringLiteral("completed:100/100"), QStringLiteral("failed:10/100"),
                            QStringLiteral("completed:200/200")}
            << P::Interrupted << 2 << true << true << 0.775;
        // Records cancelled before their first byte keep their size in the total: (100 + 100 + 30)
        // / 500 = 0.46.
        QTest::newRow("cancelled while running")
            << QStringList {QStringLiteral("completed:100/100"),
                            QStringLiteral("completed:100/100"), QStringLiteral("cancelled:30/100"),
                            QStringLiteral("cancelled:0/100"), QStringLiteral("cancelled:0/100")}
            << P::Interrupted << 2 << true << true << 0.46;
        // With no bytes to divide by, progress stays 0 even though the phase is Complete, so the
        // phase cannot be derived from progress.
        QTest::newRow("all empty files")
            << QStringList {QStringLiteral("completed:0/0"), QStringLiteral("completed:0/0")}
            << P::Complete << 2 << true << false << 0.0;
        // 300 / 100 would be 3; progress is capped at 1, and reaching it does not complete the
        // record.
        QTest::newRow("more bytes than announced")
            << QStringList {QStringLiteral("inProgress:300/100")} << P::Receiving << 0 << false
            << false << 1.0;
    }

    void summary()
    {
        QFETCH(QStringList, records);
        QFETCH(BatchSummary::Phase, phase);
        QFETCH(int, completed);
        QFETCH(bool, allDone);
        QFETCH(bool, anyCancelledOrFailed);
        QFETCH(double, progress);

        // Owns the records while batch holds plain pointers to them. Growing the vector moves the
        // unique_ptrs, not the records, so those pointers stay valid.
        std::vector<std::unique_ptr<TransferItem>> items;
        QList<TransferItem *> batch;
        for (const QString &record : records) {
            // "inProgress:50/100" gives the status "inProgress" and "50/100", which splits again
            // into 50 bytes transferred of 100.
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
        // No column of its own: it follows from the phase, except that an empty batch counts as
        // all completed while its phase is Receiving.
        QCOMPARE(summary.allCompleted, phase == BatchSummary::Phase::Complete || records.isEmpty());
        QCOMPARE(summary.anyCancelledOrFailed, anyCancelledOrFailed);
        // QCOMPARE allows doubles a small relative difference, so rounding in 0.775 does no harm;
        // an expected 0 still has to be met exactly.
        QCOMPARE(summary.overallProgress, progress);
    }
};

QTEST_MAIN(TestBatchSummary)
#include "tst_batchsummary.moc"
