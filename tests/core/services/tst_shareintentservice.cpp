// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/shareintentservice.h"

#include <QSignalSpy>
#include <QTest>

class TestShareIntentService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsEmpty();
    void consumingHandsOverOnceInOrder();
    void returnedListIsTheCallers();
    void addingNotifiesAfterTheFilesAreThere();
    void addingNothingNotifiesNoOne();

private:
    static FileSource source(const QString &name, qint64 size);
    static QStringList names(const QList<FileSource> &sources);
};

// Builds the path from the name, so "c.txt" becomes /srv/shared/c.txt, and leaves the last member
// empty.
FileSource TestShareIntentService::source(const QString &name, qint64 size)
{
    return FileSource {name, size, QStringLiteral("/srv/shared/") + name, {}};
}

QStringList TestShareIntentService::names(const QList<FileSource> &sources)
{
    QStringList result;
    for (const FileSource &each : sources)
        result << each.name;
    return result;
}

void TestShareIntentService::startsEmpty()
{
    ShareIntentService holder;
    QCOMPARE(holder.hasPendingFiles(), false);
    QCOMPARE(holder.consumePendingFileSources().size(), 0);
}

void TestShareIntentService::consumingHandsOverOnceInOrder()
{
    ShareIntentService holder;
    // "b.txt" comes before "a.txt" on purpose: a holder that sorted by name would fail the order
    // check.
    holder.addFileSources({source(QStringLiteral("b.txt"), 2), source(QStringLiteral("a.txt"), 1)});
    holder.addFileSources({source(QStringLiteral("c.txt"), 3)});
    // Connected after the adds, so both spies count only what consuming emits.
    QSignalSpy changed(&holder, &ShareIntentService::changed);
    QSignalSpy pendingChanged(&holder, &ShareIntentService::hasPendingFilesChanged);

    const QList<FileSource> taken = holder.consumePendingFileSources();
    QCOMPARE(
        names(taken),
        QStringList({QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral("c.txt")}));
    QCOMPARE(taken.at(2).size, 3);
    QCOMPARE(taken.at(2).path, QStringLiteral("/srv/shared/c.txt"));
    QCOMPARE(holder.hasPendingFiles(), false);
    QCOMPARE(holder.consumePendingFileSources().size(), 0);
    QCOMPARE(changed.count(), 0);
    // Two consuming calls but one signal: the second found nothing to take, so the state did not
    // change.
    QCOMPARE(pendingChanged.count(), 1);
}

void TestShareIntentService::returnedListIsTheCallers()
{
    ShareIntentService holder;
    holder.addFileSources({source(QStringLiteral("a.txt"), 1)});
    QList<FileSource> taken = holder.consumePendingFileSources();
    // Changes the caller's list in length and content; neither may show up in the next batch.
    taken.append(source(QStringLiteral("extra.txt"), 5));
    taken.first().name = QStringLiteral("renamed.txt");

    QCOMPARE(holder.hasPendingFiles(), false);
    holder.addFileSources({source(QStringLiteral("b.txt"), 2)});
    QCOMPARE(names(holder.consumePendingFileSources()), QStringList {QStringLiteral("b.txt")});
}

// A listener that takes the files when told must find them there, as the home screen does.
void TestShareIntentService::addingNotifiesAfterTheFilesAreThere()
{
    ShareIntentService holder;
    QSignalSpy pendingChanged(&holder, &ShareIntentService::hasPendingFilesChanged);
    QList<QStringList> takenWhenTold;
    // Runs inside addFileSources and empties the holder before that call returns, so the service
    // must cope with being called back from its own signal.
    connect(&holder, &ShareIntentService::changed, this,
            [&] { takenWhenTold << names(holder.consumePendingFileSources()); });

    holder.addFileSources({source(QStringLiteral("a.txt"), 1), source(QStringLiteral("b.txt"), 2)});
    holder.addFileSources({source(QStringLiteral("c.txt"), 3)});
    QCOMPARE(takenWhenTold,
             QList<QStringList>(
                 {{QStringLiteral("a.txt"), QStringLiteral("b.txt")}, {QStringLiteral("c.txt")}}));
    QCOMPARE(holder.hasPendingFiles(), false);
    // Each of the two adds fills the holder and the listener empties it again, which makes 2 x 2 =
    // 4 switches.
    QCOMPARE(pendingChanged.count(), 4);
}

void TestShareIntentService::addingNothingNotifiesNoOne()
{
    ShareIntentService holder;
    QSignalSpy changed(&holder, &ShareIntentService::changed);
    QSignalSpy pendingChanged(&holder, &ShareIntentService::hasPendingFilesChanged);
    // An empty list is no arrival, so a listener is not woken to take nothing.
    holder.addFileSources({});
    QCOMPARE(changed.count(), 0);
    QCOMPARE(pendingChanged.count(), 0);
    QCOMPARE(holder.hasPendingFiles(), false);
}

QTEST_GUILESS_MAIN(TestShareIntentService)
#include "tst_shareintentservice.moc"
