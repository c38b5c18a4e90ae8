// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Dropped items into a list of files to send: folders expanded off the user-interface thread,
// the merge into the list, the notices, and the refusals while a transfer runs.

#include "app/fixtures/transferlistfixture.h"
#include "app/send/dropintake.h"
#include "app/send/filesourcelist.h"
#include "core/services/discoveryservice.h"
#include "core/services/filetransferservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingsservice.h"
#include "support/networkguard.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDropIntake : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QUrl url(const QString &relative) const { return QUrl::fromLocalFile(path(relative)); }

    void write(const QString &relative, int size)
    {
        QVERIFY(writeFile(path(relative), QByteArray(size, 'x')));
    }

    static QStringList names(const FileSourceList &list)
    {
        QStringList result;
        for (const FileSource &source : list.sources())
            result.append(source.name);
        return result;
    }

    // Drops urls on an intake into list and waits for the intake to end.
    static void dropAndWait(DropIntake &intake, const QList<QUrl> &urls)
    {
        intake.drop(urls);
        QTRY_VERIFY(!intake.scanning());
    }

private Q_SLOTS:
    // tree/ holds a.txt, sub/b.txt, sub/deeper/c.txt, an empty folder and links to a file and
    // to a folder; outside.txt lies beside it.
    void initTestCase()
    {
        write(u"tree/a.txt"_s, 1);
        write(u"tree/sub/b.txt"_s, 22);
        write(u"tree/sub/deeper/c.txt"_s, 333);
        QVERIFY(QDir().mkpath(path(u"tree/empty"_s)));
        QVERIFY(QDir().mkpath(path(u"emptyOnly/inner"_s)));
        write(u"outside.txt"_s, 7);
        QVERIFY(QFile::link(path(u"outside.txt"_s), path(u"tree/link.txt"_s)));
        QVERIFY(QFile::link(path(u"tree/sub"_s), path(u"tree/linkdir"_s)));
        QVERIFY(QFile::link(path(u"outside.txt"_s), path(u"direct-link.txt"_s)));
    }

    void aFolderTreeGivesEveryFileOnce()
    {
        FileSourceList list;
        DropIntake intake;
        intake.setProperty("target", QVariant::fromValue<QObject *>(&list));
        QSignalSpy accepted(&intake, &DropIntake::accepted);
        QSignalSpy notices(&intake, &DropIntake::notice);
        dropAndWait(intake, {url(u"tree"_s)});
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(notices.count(), 0);
        QCOMPARE(names(list), QStringList({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
        QCOMPARE(list.sources().at(2).size, 333);
        QCOMPARE(list.sources().at(2).path, path(u"tree/sub/deeper/c.txt"_s));
    }

    // A second drop of the same file adds nothing; a folder with a file inside it in one drop
    // adds that file twice. A link dropped directly is its target, under the link's path, and
    // an address that is not a local file is skipped.
    void mergeRuleAcrossDrops()
    {
        FileSourceList list;
        DropIntake intake;
        intake.setProperty("target", QVariant::fromValue<QObject *>(&list));
        dropAndWait(intake, {url(u"outside.txt"_s)});
        dropAndWait(intake, {url(u"outside.txt"_s), QUrl(u"https://example.org/x.txt"_s)});
        QCOMPARE(names(list), QStringList({u"outside.txt"_s}));
        dropAndWait(intake,
                    {url(u"tree/sub"_s), url(u"tree/sub/b.txt"_s), url(u"direct-link.txt"_s)});
        QCOMPARE(names(list),
                 QStringList(
                     {u"outside.txt"_s, u"b.txt"_s, u"c.txt"_s, u"b.txt"_s, u"direct-link.txt"_s}));
        QCOMPARE(list.sources().last().size, 7);
    }

    void nothingFound()
    {
        FileSourceList list;
        DropIntake intake;
        intake.setProperty("target", QVariant::fromValue<QObject *>(&list));
        QSignalSpy notices(&intake, &DropIntake::notice);
        QSignalSpy listChanged(&list, &FileSourceList::changed);
        dropAndWait(intake, {url(u"emptyOnly"_s), url(u"missing.txt"_s)});
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), u"No files found in the dropped items."_s);
        QCOMPARE(notices.at(0).at(1).toInt(), 2000);
        QCOMPARE(listChanged.count(), 0);

        // An empty drop is no drop at all.
        intake.drop({});
        QCOMPARE(notices.count(), 1);
        QVERIFY(!intake.scanning());
    }

    // An intake that is gone when its folder has been read leaves the list alone.
    void aResultForAnIntakeThatIsGoneIsDropped()
    {
        FileSourceList list;
        auto *intake = new DropIntake;
        intake->setProperty("target", QVariant::fromValue<QObject *>(&list));
        intake->drop({url(u"tree"_s)});
        delete intake;
        QTest::qWait(200);
        QCOMPARE(list.count(), 0);
    }

    void refusedWhileAFileIsReceived_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("refused");
        QTest::newRow("receiving in progress") << u"receiving"_s << u"inProgress"_s << true;
        QTest::newRow("receiving pending") << u"receiving"_s << u"pending"_s << true;
        QTest::newRow("received") << u"receiving"_s << u"completed"_s << false;
        QTest::newRow("sent earlier") << u"sending"_s << u"failed"_s << false;
    }

    void refusedWhileAFileIsReceived()
    {
        QFETCH(QString, direction);
        QFETCH(QString, status);
        QFETCH(bool, refused);
        TransferListFixture transfers;
        transfers.add({{u"direction"_s, direction}, {u"status"_s, status}});
        FileSourceList list;
        DropIntake intake;
        intake.setProperty("target", QVariant::fromValue<QObject *>(&list));
        intake.setProperty("transferService", QVariant::fromValue<QObject *>(&transfers));
        QSignalSpy notices(&intake, &DropIntake::notice);
        QSignalSpy accepted(&intake, &DropIntake::accepted);
        dropAndWait(intake, {url(u"outside.txt"_s)});
        QCOMPARE(accepted.count(), refused ? 0 : 1);
        QCOMPARE(list.count(), refused ? 0 : 1);
        if (refused) {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.at(0).at(0).toString(),
                     u"A file is being received. Wait for it to complete."_s);
            QCOMPARE(notices.at(0).at(1).toInt(), 3000);
        }
    }

    // The real transfer service while it sends to a peer that never answers.
    void refusedWhileSending()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("sends a batch: run inside `unshare -n` (scripts/test)");
        QTcpServer silentPeer;
        QVERIFY(silentPeer.listen(QHostAddress::LocalHost));
        SettingsService settings(std::make_unique<KeyValueStore>(path(u"store.ini"_s)));
        DiscoveryService discovery;
        FileTransferService service(&discovery, &settings);
        SendSession *job =
            service.sendFiles(DeviceInfo(u"peer"_s, u"Peer"_s, u"127.0.0.1"_s,
                                         silentPeer.serverPort(), {}, true, u"linux"_s),
                              {{u"outside.txt"_s, 7, path(u"outside.txt"_s), {}}});
        QVERIFY(service.isSending());

        FileSourceList list;
        DropIntake intake;
        intake.setProperty("target", QVariant::fromValue<QObject *>(&list));
        intake.setProperty("transferService", QVariant::fromValue<QObject *>(&service));
        QSignalSpy notices(&intake, &DropIntake::notice);
        intake.drop({url(u"tree"_s)});
        QVERIFY(!intake.scanning());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(),
                 u"A send is already in progress. Cancel it first."_s);
        QCOMPARE(list.count(), 0);
        job->cancel();
    }
};

QTEST_GUILESS_MAIN(TestDropIntake)
#include "tst_dropintake.moc"
