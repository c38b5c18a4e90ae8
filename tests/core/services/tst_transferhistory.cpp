// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferitem.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/services/transferhistory.h"
#include "support/logcapture.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

TransferItem *makeItem(int number, TransferStatus status, QObject *parent)
{
    return new TransferItem(
        {
            .id = TransferItem::newId(),
            .fileName = QStringLiteral("file%1.bin").arg(number),
            .fileSize = number,
            .direction = TransferDirection::sending,
            .peerName = QStringLiteral("Peer"),
            .peerIp = QStringLiteral("127.0.0.1"),
            .status = status,
        },
        parent);
}

QStringList fileNames(const QList<TransferItem *> &items)
{
    QStringList names;
    for (const TransferItem *item : items)
        names.append(item->fileName());
    return names;
}

} // namespace

class TestTransferHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void keepsTheHundredNewestFinishedItems();
    void keptIsWhatIsStored();
    void neverStoresUnfinishedItems();
    void laterWriteWins();
    void skipsUnreadableTexts();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KeyValueStore> m_store;
};

void TestTransferHistory::init()
{
    // Runs before each test. Naming the file after the test function keeps the tests' entries
    // apart and lets a test open its own file again by name.
    m_store = std::make_unique<KeyValueStore>(
        m_dir.filePath(QStringLiteral("%1.ini").arg(QLatin1String(QTest::currentTestFunction()))));
}

void TestTransferHistory::keepsTheHundredNewestFinishedItems()
{
    QObject owner;
    QList<TransferItem *> transfers;
    // The list runs from newest to oldest, so file0.bin is the newest and files 0 to 99 are the
    // ones to keep.
    for (int i = 0; i < 150; ++i)
        transfers.append(makeItem(i, TransferStatus::completed, &owner));

    TransferHistory history(*m_store);
    history.persist(transfers);

    // Counted in the store itself: the cut to 100 has to happen on writing, not on loading.
    QCOMPARE(m_store->textList(SettingsKeys::TransferHistory).size(), 100);
    // A fresh store object reads the file again, as the next run does.
    KeyValueStore reopened(
        m_dir.filePath(QStringLiteral("keepsTheHundredNewestFinishedItems.ini")));
    const QList<TransferItem *> loaded = TransferHistory(reopened).load(&owner);
    QCOMPARE(fileNames(loaded), fileNames(transfers.first(100)));
    QCOMPARE(loaded.first()->parent(), &owner);
}

// What the screens show of the history is what it stores: unfinished items are passed over, and
// nothing beyond the hundredth finished one is kept, however many the list holds.
void TestTransferHistory::keptIsWhatIsStored()
{
    QObject owner;
    QList<TransferItem *> transfers;
    for (int i = 0; i < 120; ++i)
        transfers.append(makeItem(
            i, i % 7 == 3 ? TransferStatus::inProgress : TransferStatus::completed, &owner));
    const QList<TransferItem *> kept = TransferHistory::kept(transfers);
    QCOMPARE(kept.size(), 100);
    QVERIFY(std::none_of(kept.cbegin(), kept.cend(),
                         [](const TransferItem *item) { return !item->isFinal(); }));

    TransferHistory history(*m_store);
    history.persist(transfers);
    QCOMPARE(fileNames(history.load(&owner)), fileNames(kept));
}

void TestTransferHistory::neverStoresUnfinishedItems()
{
    QObject owner;
    const QList<TransferItem *> transfers {
        makeItem(0, TransferStatus::pending, &owner),
        makeItem(1, TransferStatus::failed, &owner),
        makeItem(2, TransferStatus::inProgress, &owner),
        makeItem(3, TransferStatus::cancelled, &owner),
    };
    TransferHistory history(*m_store);
    history.persist(transfers);

    // Failed and cancelled transfers count as finished and keep their order; pending and running
    // ones are left out.
    QCOMPARE(fileNames(history.load(&owner)),
             (QStringList {QStringLiteral("file1.bin"), QStringLiteral("file3.bin")}));
}

void TestTransferHistory::laterWriteWins()
{
    QObject owner;
    TransferItem *older = makeItem(1, TransferStatus::completed, &owner);
    TransferItem *newer = makeItem(2, TransferStatus::completed, &owner);
    TransferHistory history(*m_store);

    history.persist({older});
    // The new list replaces the stored one. If it were added instead, load would return three
    // items, with file1.bin among them twice.
    history.persist({newer, older});

    QCOMPARE(fileNames(history.load(&owner)),
             (QStringList {QStringLiteral("file2.bin"), QStringLiteral("file1.bin")}));
}

void TestTransferHistory::skipsUnreadableTexts()
{
    QObject owner;
    const QString good =
        QString::fromUtf8(makeItem(1, TransferStatus::completed, &owner)->toJsonText());
    QString unknownStatus = good;
    // Still valid JSON, but with an unknown status. If the replacement matched nothing, the text
    // would stay readable and three items would load.
    unknownStatus.replace(QStringLiteral("\"completed\""), QStringLiteral("\"paused\""));
    // The good text stands at both ends, so loading has to go on past the three bad ones. Both
    // copies are expected back: equal entries are not merged.
    QVERIFY(m_store->setTextList(
        SettingsKeys::TransferHistory,
        {good, QStringLiteral("{not json"), unknownStatus, QStringLiteral("[1,2]"), good}));

    // Must exist before load runs, because the messages are logged during that call.
    LogCapture log;
    const QList<TransferItem *> loaded = TransferHistory(*m_store).load(&owner);

    QCOMPARE(loaded.size(), 2);
    const QStringList errors = log.texts(QStringLiteral("[History] error decoding item "));
    QCOMPARE(errors.size(), 3);
    QVERIFY(errors.at(0).contains(QStringLiteral("{not json")));
    QVERIFY(errors.at(1).contains(QStringLiteral("paused")));
}

QTEST_GUILESS_MAIN(TestTransferHistory)
#include "tst_transferhistory.moc"
