// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What goes again of a sent batch: the files that did not arrive, taken as they are now from
// where they were read, with their folders; the stored records keep where that was.

#include "core/models/transferitem.h"
#include "core/services/batchretry.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBatchRetry : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<TransferItem>> m_records;

    QString write(const QString &name, const QByteArray &contents)
    {
        const QString path = m_dir.filePath(name);
        return writeFile(path, contents) ? path : QString();
    }

    TransferItem *record(const QString &name, TransferStatus status, const QString &path,
                         const QString &folder = {},
                         TransferDirection direction = TransferDirection::sending)
    {
        m_records.push_back(std::make_unique<TransferItem>(TransferItem::Fields {
            .id = TransferItem::newId(),
            .fileName = name,
            .fileSize = 1,
            .direction = direction,
            .peerName = u"Desk"_s,
            .peerIp = u"10.0.0.2"_s,
            .status = status,
            .batchId = u"batch"_s,
            .sourcePath = path.isEmpty() ? std::nullopt : std::optional(path),
            .sourceFolder = folder,
        }));
        return m_records.back().get();
    }

private Q_SLOTS:
    void cleanup() { m_records.clear(); }

    // Only the files sent that did not arrive go, in batch order, each as it is now and with
    // its folder; one gone since, one from a folder that a link has replaced, and one that came
    // from no path are left out, by their paths.
    void takesWhatDidNotArriveAsItIsNow()
    {
        const QString linked = write(u"elsewhere.txt"_s, "elsewhere");
        const QString replaced = m_dir.filePath(u"docs/replaced.txt"_s);
        QVERIFY(!write(u"docs/replaced.txt"_s, "x").isEmpty() && QFile::remove(replaced)
                && QFile::link(linked, replaced));
        const QString givenLink = m_dir.filePath(u"given-link.txt"_s);
        QVERIFY(QFile::link(linked, givenLink));
        const QString gone = m_dir.filePath(u"gone.txt"_s);
        const QList<TransferItem *> batch {
            record(u"docs/done.txt"_s, TransferStatus::completed, write(u"docs/done.txt"_s, "done"),
                   u"docs"_s),
            record(u"docs/sub/grew.txt"_s, TransferStatus::failed,
                   write(u"docs/sub/grew.txt"_s, "grew since"), u"docs/sub"_s),
            record(u"gone.txt"_s, TransferStatus::cancelled, gone),
            record(u"docs/replaced.txt"_s, TransferStatus::failed, replaced, u"docs"_s),
            record(u"given-link.txt"_s, TransferStatus::cancelled, givenLink),
            record(u"stream.bin"_s, TransferStatus::failed, {}),
            record(u"received.txt"_s, TransferStatus::failed, write(u"received.txt"_s, "r"), {},
                   TransferDirection::receiving),
        };
        QCOMPARE(BatchRetry::unsentCount(batch), 4);

        const BatchRetry again = BatchRetry::of(batch);
        QCOMPARE(again.files.size(), 2);
        QCOMPARE(again.files.at(0).relativeName(), u"docs/sub/grew.txt"_s);
        QCOMPARE(again.files.at(0).size, qint64(strlen("grew since")));
        QCOMPARE(again.files.at(1).relativeName(), u"given-link.txt"_s);
        QVERIFY(again.files.at(1).followsLink);
        QCOMPARE(again.leftOut, (QStringList {gone, replaced}));
        QCOMPARE(again.leftOutNotice(), u"2 files are no longer there and were left out"_s);
    }

    // The history keeps where a sent file was read from, and under which folders.
    void storedRecordKeepsItsSource()
    {
        const TransferItem *sent =
            record(u"docs/a.txt"_s, TransferStatus::failed, u"/home/me/docs/a.txt"_s, u"docs"_s);
        const auto read = TransferItem::fromJson(sent->toJson());
        QVERIFY(read);
        QCOMPARE(read->sourcePath(), std::optional(u"/home/me/docs/a.txt"_s));
        QCOMPARE(read->sourceFolder(), u"docs"_s);
        const auto bare =
            TransferItem::fromJson(record(u"b.bin"_s, TransferStatus::failed, {})->toJson());
        QCOMPARE(bare->sourcePath(), std::nullopt);
        QVERIFY(!bare->toJson().contains(u"sourcePath"_s));
    }
};

QTEST_GUILESS_MAIN(TestBatchRetry)
#include "tst_batchretry.moc"
