// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the command line prints while a batch moves and once it has ended, written into memory
// as if to a terminal (a bar redrawn in place) or to a log (a line now and then).

#include "cli/progressprinter.h"
#include "core/models/transferitem.h"
#include "support/itembatch.h"

#include <QRegularExpression>
#include <QTest>

#include <cstdio>

namespace {

constexpr qint64 s_mib = 1024 * 1024;

// A stream into memory, read back as text.
class Captured
{
public:
    Captured() { m_file = ::open_memstream(&m_data, &m_size); }
    ~Captured()
    {
        std::fclose(m_file);
        std::free(m_data);
    }
    Captured(const Captured &) = delete;
    Captured &operator=(const Captured &) = delete;

    std::FILE *file() const { return m_file; }
    QString text() const
    {
        std::fflush(m_file);
        return QString::fromUtf8(m_data, qsizetype(m_size));
    }

private:
    char *m_data = nullptr;
    size_t m_size = 0;
    std::FILE *m_file = nullptr;
};

} // namespace

class TestProgressPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // On a terminal a batch of several files has one bar for the whole batch: its files and
    // bytes done of all; each file that ends still says so on a line above it.
    void terminalBarFollowsTheBatch()
    {
        Captured out;
        const ItemBatch batch(3, s_mib);
        ProgressPrinter printer(out.file(), true, false);
        printer.track(batch.items());
        batch[0]->setStatus(TransferStatus::inProgress);
        batch[0]->setBytesTransferred(s_mib / 2);
        QTRY_VERIFY2(out.text().contains(QStringLiteral("0 / 3 files [")), qPrintable(out.text()));
        QVERIFY2(out.text().contains(QStringLiteral("]  16% 512.0 KB/3.00 MB ")),
                 qPrintable(out.text()));

        ItemBatch::complete(batch[0]);
        batch[1]->setStatus(TransferStatus::inProgress);
        QTRY_VERIFY2(out.text().contains(QStringLiteral("1 / 3 files [")), qPrintable(out.text()));
        QVERIFY(out.text().contains(QStringLiteral("a0.bin (1.00 MB): done\n")));
        QVERIFY(out.text().contains(QStringLiteral("]  33% 1.00 MB/3.00 MB ")));
        QVERIFY(!out.text().contains(QStringLiteral("a1.bin [")));
        printer.finish();
    }

    // A single file keeps its own bar, under its name.
    void terminalBarOfASingleFileIsTheFile()
    {
        Captured out;
        const ItemBatch batch(1, s_mib);
        ProgressPrinter printer(out.file(), true, false);
        printer.track(batch.items());
        batch[0]->setStatus(TransferStatus::inProgress);
        batch[0]->setBytesTransferred(s_mib / 4);
        QTRY_VERIFY2(out.text().contains(QStringLiteral("a0.bin [")), qPrintable(out.text()));
        QVERIFY(out.text().contains(QStringLiteral("]  25% 256.0 KB/1.00 MB ")));
        printer.finish();
    }

    // In a log the batch gets a plain line now and then.
    void logLineFollowsTheBatch()
    {
        Captured out;
        const ItemBatch batch(1200, 1024);
        ProgressPrinter printer(out.file(), false, false);
        printer.track(batch.items());
        batch[0]->setStatus(TransferStatus::inProgress);
        for (int i = 0; i < 1001; ++i)
            ItemBatch::complete(batch[i]);
        batch[1001]->setStatus(TransferStatus::inProgress);
        QTRY_VERIFY_WITH_TIMEOUT(out.text().contains(QStringLiteral("1,001 / 1,200 files: 83% of "
                                                                    "1.17 MB, ")),
                                 5000);
        printer.finish();
    }

    // The summary counts in groups of three, and gives a speed only for a time long enough to
    // measure one: a batch of small files ends within a millisecond.
    void summaryGivesASpeedOnlyWhenMeasurable()
    {
        Captured out;
        const ItemBatch small(1200, 1024);
        ProgressPrinter quick(out.file(), false, true);
        quick.track(small.items());
        for (TransferItem *item : small.items())
            ItemBatch::complete(item);
        quick.finish();
        QCOMPARE(quick.summary(), QStringLiteral("1,200 files, 1.17 MB in 0.0 s"));

        const ItemBatch single(1, s_mib);
        ProgressPrinter measured(out.file(), false, true);
        measured.track(single.items());
        single[0]->setStatus(TransferStatus::inProgress);
        QTest::qWait(int(SpeedEstimate::intervalMsecs) + 100);
        ItemBatch::complete(single[0]);
        measured.finish();
        static const QRegularExpression withSpeed(
            QStringLiteral(R"(^1 file, 1\.00 MB in \d+\.\d s \(\d+\.\d+ [KM]B/s\)$)"));
        QVERIFY2(withSpeed.match(measured.summary()).hasMatch(), qPrintable(measured.summary()));
    }
};

QTEST_GUILESS_MAIN(TestProgressPrinter)
#include "tst_progressprinter.moc"
