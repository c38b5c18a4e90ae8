// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch as a whole, as the batch line and the command line show it: its counts in groups of
// three, its bytes, and a speed and time left measured from when its data starts to move.

#include "core/models/batchprogress.h"
#include "core/models/transferitem.h"
#include "support/itembatch.h"

#include <QTest>

namespace {

constexpr qint64 s_mib = 1024 * 1024;

} // namespace

class TestBatchProgress : public QObject
{
    Q_OBJECT

private:
    qint64 m_now = 0;
private Q_SLOTS:
    void init()
    {
        m_now = 1'000'000;
        SpeedEstimate::setClock([this] { return m_now; });
    }

    void cleanup() { SpeedEstimate::setClock({}); }

    void labels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("completed");
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("percent");
        QTest::newRow("ten thousand")
            << 10000 << 2345 << QStringLiteral("2,345 / 10,000 files")
            << QStringLiteral("2.29 MB / 9.77 MB") << QStringLiteral("23%");
        QTest::newRow("one file") << 1 << 0 << QStringLiteral("0 / 1 file")
                                  << QStringLiteral("0 B / 1.0 KB") << QStringLiteral("0%");
        QTest::newRow("none") << 0 << 0 << QStringLiteral("0 / 0 files")
                              << QStringLiteral("0 B / 0 B") << QStringLiteral("0%");
    }

    void labels()
    {
        QFETCH(int, count);
        QFETCH(int, completed);
        const ItemBatch batch(count, 1024);
        for (int i = 0; i < completed; ++i)
            ItemBatch::complete(batch[i]);
        BatchProgress progress;
        progress.update(batch.items());
        QTEST(progress.filesLabel(), "files");
        QTEST(progress.bytesLabel(), "bytes");
        QTEST(progress.percentLabel(), "percent");
    }

    // No speed while the receiver decides, then the speed of the batch's bytes since its first
    // file started, the time the rest takes at it, a speed that falls while nothing arrives,
    // and no speed once the batch is over.
    void speedFollowsTheMovingBatch()
    {
        const ItemBatch batch(3, s_mib);
        BatchProgress progress;
        progress.update(batch.items());
        QVERIFY(!progress.isMoving());
        QCOMPARE(progress.speedLabel(), QStringLiteral("\u2014"));
        QCOMPARE(progress.remainingLabel(), QStringLiteral("\u2014"));

        m_now += 20'000;
        batch[0]->setStatus(TransferStatus::inProgress);
        progress.update(batch.items());
        QVERIFY(progress.isMoving());

        m_now += 1'000;
        ItemBatch::complete(batch[0]);
        batch[1]->setStatus(TransferStatus::inProgress);
        progress.update(batch.items());
        QCOMPARE(progress.speedLabel(), QStringLiteral("1.0 MB/s"));
        QCOMPARE(progress.remainingLabel(), QStringLiteral("2s"));

        m_now += 1'000;
        QCOMPARE(progress.speedLabel(), QStringLiteral("\u2014"));
        batch[1]->setBytesTransferred(s_mib / 2);
        progress.update(batch.items());
        QCOMPARE(progress.speedLabel(), QStringLiteral("512.0 KB/s"));
        QCOMPARE(progress.remainingLabel(), QStringLiteral("3s"));

        ItemBatch::complete(batch[1]);
        ItemBatch::complete(batch[2]);
        progress.update(batch.items());
        QVERIFY(!progress.isMoving());
        QCOMPARE(progress.speedLabel(), QStringLiteral("\u2014"));
        QCOMPARE(progress.percentLabel(), QStringLiteral("100%"));
    }

    // A batch whose files fail is over: no speed, and nothing of them counted as arrived.
    void aFailureEndsTheMovement()
    {
        const ItemBatch batch(2, s_mib);
        BatchProgress progress;
        batch[0]->setStatus(TransferStatus::inProgress);
        progress.update(batch.items());
        QVERIFY(progress.isMoving());
        batch[0]->setStatus(TransferStatus::failed);
        batch[1]->setStatus(TransferStatus::failed);
        progress.update(batch.items());
        QVERIFY(!progress.isMoving());
        QCOMPARE(progress.remainingLabel(), QStringLiteral("\u2014"));
        QCOMPARE(progress.filesLabel(), QStringLiteral("0 / 2 files"));
    }
};

QTEST_GUILESS_MAIN(TestBatchProgress)
#include "tst_batchprogress.moc"
