/*
 * Tests how ConflictResolver chooses names for announced files in a folder and creates them
 * without touching what is already there. Names pass through a resolver one at a time, and those
 * it has given out count as taken for the ones that follow, so a test keeps one resolver for its
 * whole batch. The first test compares the paths chosen by _resolveConflict; the others call
 * createFile and check its result and, where it matters, the files on disk.
 */
#include "services/conflictresolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestConflictResolver : public QObject
{
    Q_OBJECT

private:
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
    // carries on. The file is closed, and its content written out, when it goes out of scope.
    static void touch(const QString &path, const QByteArray &content = {})
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private Q_SLOTS:
    void resolvesNamesInOneBatch_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("free name")
            << QStringList {} << QStringList {u"photo.jpg"_qs} << QStringList {u"photo.jpg"_qs};
        QTest::newRow("counter before the extension")
            << QStringList {u"photo.jpg"_qs} << QStringList {u"photo.jpg"_qs, u"photo.jpg"_qs}
            << QStringList {u"photo(1).jpg"_qs, u"photo(2).jpg"_qs};
        // The name is split at its last dot, so the counter lands between tar and gz.
        QTest::newRow("only the last extension")
            << QStringList {u"archive.tar.gz"_qs} << QStringList {u"archive.tar.gz"_qs}
            << QStringList {u"archive.tar(1).gz"_qs};
        QTest::newRow("no extension") << QStringList {u"README"_qs} << QStringList {u"README"_qs}
                                      << QStringList {u"README(1)"_qs};
        // A dot in first place does not start an extension, or the result would be (1).profile.
        QTest::newRow("leading dot is no extension")
            << QStringList {u".profile"_qs} << QStringList {u".profile"_qs}
            << QStringList {u".profile(1)"_qs};
        // The last dot splits the name even with nothing behind it, so the counter goes before the
        // dot.
        QTest::newRow("trailing dot") << QStringList {u"notes."_qs} << QStringList {u"notes."_qs}
                                      << QStringList {u"notes(1)."_qs};
        QTest::newRow("two equal names in a folder holding one")
            << QStringList {u"a.txt"_qs} << QStringList {u"a.txt"_qs, u"a.txt"_qs}
            << QStringList {u"a(1).txt"_qs, u"a(2).txt"_qs};
        // The lowest free number is taken each time: 2 fills the gap, then 3 exists on disk and 4
        // is next.
        QTest::newRow("first free counter")
            << QStringList {u"a.txt"_qs, u"a(1).txt"_qs, u"a(3).txt"_qs}
            << QStringList {u"a.txt"_qs, u"a.txt"_qs}
            << QStringList {u"a(2).txt"_qs, u"a(4).txt"_qs};
        // The second name is free and stays as announced, which uses up the counter 1. The third
        // name therefore moves on to 2.
        QTest::newRow("counted name announced as such")
            << QStringList {} << QStringList {u"a.txt"_qs, u"a(1).txt"_qs, u"a.txt"_qs}
            << QStringList {u"a.txt"_qs, u"a(1).txt"_qs, u"a(2).txt"_qs};
        // Both kinds of slash separate folders, whatever the platform. Only the last part counts,
        // so three of the names become x.bin and collide.
        QTest::newRow("folders in the name are dropped")
            << QStringList {}
            << QStringList {u"..\\..\\x.bin"_qs, u"sub/x.bin"_qs, u"/abs/x.bin"_qs,
                            u"mixed\\dir/y.bin"_qs}
            << QStringList {u"x.bin"_qs, u"x(1).bin"_qs, u"x(2).bin"_qs, u"y.bin"_qs};
        QTest::newRow("an existing folder takes the name")
            << QStringList {u"dir/"_qs} << QStringList {u"dir"_qs} << QStringList {u"dir(1)"_qs};
    }

    void resolvesNamesInOneBatch()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, announced);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const QString &name : existing) {
            // A trailing slash in the existing column asks for a folder instead of a file.
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(folder.path()).mkdir(name));
            else
                touch(folder.filePath(name));
        }

        ConflictResolver resolver(folder.path());
        QStringList resolved;
        for (const QString &name : announced)
            resolved << resolver._resolveConflict(name);

        QStringList expectedPaths;
        // The resolver is expected to join folder and name with the platform's own separator, so
        // the paths are built the same way here.
        for (const QString &name : expected)
            expectedPaths << folder.path() + QDir::separator() + name;
        QCOMPARE(resolved, expectedPaths);
    }

    void createsEmptyFilesUnderFreeNames()
    {
        QTemporaryDir folder;
        touch(folder.filePath(u"a.txt"_qs), "keep me");

        ConflictResolver resolver(folder.path());
        const ConflictResolver::Created first = resolver.createFile(u"a.txt"_qs);
        // Without its folder part this is a.txt again. That name and a(1).txt are taken by now, so
        // the counter reaches 2.
        const ConflictResolver::Created second = resolver.createFile(u"..\\a.txt"_qs);

        QVERIFY(first.created);
        QVERIFY(second.created);
        QCOMPARE(QFileInfo(first.path).fileName(), u"a(1).txt"_qs);
        QCOMPARE(QFileInfo(second.path).fileName(), u"a(2).txt"_qs);
        QCOMPARE(QFileInfo(first.path).size(), 0);
        QCOMPARE(QFileInfo(second.path).size(), 0);
        QFile kept(folder.filePath(u"a.txt"_qs));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
    }

    void danglingLinkIsNeverWrittenThrough()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(u"elsewhere"_qs);
        // The link points to a file that does not exist. QFileInfo::exists follows links and
        // reports such a name as absent, yet opening it for writing would create the target. The
        // link must count as taken, and the target must still be missing afterwards.
        QVERIFY(QFile::link(target, folder.filePath(u"a.txt"_qs)));

        ConflictResolver resolver(folder.path());
        const ConflictResolver::Created created = resolver.createFile(u"a.txt"_qs);

        QVERIFY(created.created);
        QCOMPARE(QFileInfo(created.path).fileName(), u"a(1).txt"_qs);
        QVERIFY(!QFileInfo::exists(target));
    }

    void unusableNamesFailToCreate_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::newRow("empty") << QString();
        // Nothing is left once the folder part is dropped, so this ends up like the empty name.
        QTest::newRow("folder separator only") << u"sub/"_qs;
        QTest::newRow("dot") << u"."_qs;
        QTest::newRow("dot dot") << u".."_qs;
        // Dropping the folders leaves "..", which names the parent folder and not a file.
        QTest::newRow("dot dot after folders") << u"a\\b\\.."_qs;
    }

    void unusableNamesFailToCreate()
    {
        QFETCH(QString, announced);
        QTemporaryDir folder;
        ConflictResolver resolver(folder.path());

        const ConflictResolver::Created created = resolver.createFile(announced);

        QVERIFY(!created.created);
        QVERIFY(!created.errorString.isEmpty());
        // A failed call must leave nothing behind. Hidden is included because on Unix a name
        // starting with a dot would otherwise be overlooked.
        QVERIFY(
            QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    void folderThatIsAFileFailsToCreate()
    {
        QTemporaryDir parent;
        // A plain file stands where the folder should be, so no name can be created below it, with
        // or without a counter. The call has to come back with an error.
        const QString notAFolder = parent.filePath(u"plain"_qs);
        touch(notAFolder);
        ConflictResolver resolver(notAFolder);

        const ConflictResolver::Created created = resolver.createFile(u"a.txt"_qs);

        QVERIFY(!created.created);
        QVERIFY(!created.errorString.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConflictResolver)
#include "tst_conflictresolver.moc"
