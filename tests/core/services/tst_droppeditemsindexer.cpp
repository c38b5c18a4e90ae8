// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/droppeditemsindexer.h"
#include "support/nativenames.h"
#include "support/writefile.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestDroppedItemsIndexer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    void write(const QString &relative, qint64 size)
    {
        QVERIFY(writeFile(path(relative), QByteArray(size, 'x')));
    }

    bool makeNative(const QByteArray &relative, bool folder)
    {
        return createNative(QFile::encodeName(m_dir.path()) + '/' + relative, folder);
    }

    static QStringList describe(const QList<DroppedItemsIndexer::LeftOut> &leftOut)
    {
        QStringList lines;
        for (const DroppedItemsIndexer::LeftOut &entry : leftOut)
            lines.append(entry.path + QStringLiteral(": ") + entry.reason);
        lines.sort();
        return lines;
    }

    static QStringList describe(const QList<FileSource> &sources)
    {
        QStringList lines;
        for (const FileSource &source : sources) {
            // A source without a path prints an empty last column, so a lost path shows up as a
            // difference in text.
            lines.append(QStringLiteral("%1 %2 %3")
                             .arg(source.name)
                             .arg(source.size)
                             .arg(source.path.value_or(QString())));
        }
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        write(QStringLiteral("tree/b.txt"), 2);
        write(QStringLiteral("tree/a.txt"), 0);
        write(QStringLiteral("tree/.hidden"), 3);
        write(QStringLiteral("tree/sub/deep/c.bin"), 5);
        write(QStringLiteral("tree/sub/a.txt"), 4);
        write(QStringLiteral("outside/target.txt"), 7);
        QVERIFY(QDir().mkpath(path(QStringLiteral("tree/empty"))));
        QVERIFY(QFile::link(path(QStringLiteral("outside/target.txt")),
                            path(QStringLiteral("tree/link.txt"))));
        QVERIFY(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("tree/linkdir"))));
        QVERIFY(QFile::link(path(QStringLiteral("missing")), path(QStringLiteral("tree/broken"))));
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("tree/pipe"))).constData(), 0600),
                 0);
        write(QStringLiteral("names/ok.txt"), 1);
        QVERIFY(makeNative("names/caf\xc3\xa9.txt", false));
        QVERIFY(makeNative("names/bad\xff.txt", false));
        QVERIFY(makeNative("names/half\xc3.txt", false));
        QVERIFY(makeNative("names/sub\xfe", true));
        QVERIFY(makeNative("names/sub\xfe/inside.txt", false));
    }

    void cleanupTestCase() { QVERIFY(removeTree(m_dir.path())); }

    // Every regular file of the tree, named by its own name; links, pipes and empty folders
    // add nothing; files before subfolders, by name.
    void scanDirTakesRegularFilesOnly()
    {
        const QString tree = path(QStringLiteral("tree"));
        // The dot of .hidden sorts before the letters, and hidden files do count. The order
        // repeats on each level: sub/a.txt comes before the content of sub/deep.
        QCOMPARE(describe(DroppedItemsIndexer::scanDir(tree)),
                 (QStringList {
                     QStringLiteral(".hidden 3 ") + tree + QStringLiteral("/.hidden"),
                     QStringLiteral("a.txt 0 ") + tree + QStringLiteral("/a.txt"),
                     QStringLiteral("b.txt 2 ") + tree + QStringLiteral("/b.txt"),
                     QStringLiteral("a.txt 4 ") + tree + QStringLiteral("/sub/a.txt"),
                     QStringLiteral("c.bin 5 ") + tree + QStringLiteral("/sub/deep/c.bin"),
                 }));
    }

    // Given paths that are no file or folder are skipped, each left out with its reason.
    void indexKeepsArgumentOrderAndFollowsGivenLinks()
    {
        const QStringList given {
            path(QStringLiteral("tree/link.txt")), path(QStringLiteral("does-not-exist")),
            path(QStringLiteral("tree/pipe")),     path(QStringLiteral("tree/sub")),
            path(QStringLiteral("tree/b.txt")),
        };
        QList<DroppedItemsIndexer::LeftOut> leftOut;
        QCOMPARE(describe(DroppedItemsIndexer::indexDroppedItems(given, &leftOut)),
                 (QStringList {
                     QStringLiteral("link.txt 7 ") + given[0],
                     QStringLiteral("a.txt 4 ") + given[3] + QStringLiteral("/a.txt"),
                     QStringLiteral("c.bin 5 ") + given[3] + QStringLiteral("/deep/c.bin"),
                     QStringLiteral("b.txt 2 ") + given[4],
                 }));
        QCOMPARE(describe(leftOut),
                 (QStringList {given[1] + QStringLiteral(": No such file or directory"),
                               given[2] + QStringLiteral(": Not a regular file or folder")}));
    }

    // A name that is not valid UTF-8 could be told to no receiver: the file or folder is left
    // out under its bytes, the invalid ones as \xHH, and nothing inside such a folder is taken.
    void namesNotValidUtf8AreLeftOut()
    {
        const QString names = path(QStringLiteral("names"));
        QList<DroppedItemsIndexer::LeftOut> leftOut;
        QStringList found;
        for (const FileSource &source : DroppedItemsIndexer::scanDir(names, &leftOut))
            found.append(source.name);
        QCOMPARE(found, (QStringList {QStringLiteral("caf\u00e9.txt"), QStringLiteral("ok.txt")}));
        const QString reason = QStringLiteral(": Name is not valid UTF-8");
        QCOMPARE(describe(leftOut),
                 (QStringList {
                     names + QStringLiteral("/bad\\xFF.txt") + reason,
                     names + QStringLiteral("/half\\xC3.txt") + reason,
                     names + QStringLiteral("/sub\\xFE") + reason,
                 }));
    }

    // A folder's files are named with their folders below the given folder's parent, however
    // the folder was written; a file given on its own has no folders.
    void relativeNamesStartAtTheGivenFolder_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("names");
        const QStringList sub {QStringLiteral("sub/a.txt"), QStringLiteral("sub/deep/c.bin")};
        QTest::newRow("folder") << QStringLiteral("tree/sub") << sub;
        // Taking the text after the last separator as the folder's name would give an empty name
        // here.
        QTest::newRow("trailing separator") << QStringLiteral("tree/sub/") << sub;
        // The path has to be resolved first, or the names would start with ".." where "sub"
        // belongs.
        QTest::newRow("dot dot inside") << QStringLiteral("tree/sub/deep/..") << sub;
        QTest::newRow("file on its own")
            << QStringLiteral("tree/sub/deep/c.bin") << QStringList {QStringLiteral("c.bin")};
    }

    void relativeNamesStartAtTheGivenFolder()
    {
        QFETCH(QString, given);
        QFETCH(QStringList, names);
        QStringList relative;
        for (const FileSource &source : DroppedItemsIndexer::indexDroppedItems({path(given)}))
            relative.append(source.relativeName());
        QCOMPARE(relative, names);
    }

    // The folder the program runs in, given as ".", is named by its own name.
    void currentFolderIsNamedByItsName()
    {
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process. The guard puts it back even if a check
        // returns early, so that later tests do not run inside a temporary folder.
        const auto restore = qScopeGuard([&before] { QDir::setCurrent(before); });
        QVERIFY(QDir::setCurrent(path(QStringLiteral("tree/sub/deep"))));
        const QList<FileSource> found =
            DroppedItemsIndexer::indexDroppedItems({QStringLiteral(".")});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().relativeName(), QStringLiteral("deep/c.bin"));
    }

    void emptyFolderGivesNothing()
    {
        QVERIFY(
            DroppedItemsIndexer::indexDroppedItems({path(QStringLiteral("tree/empty"))}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDroppedItemsIndexer)
#include "tst_droppeditemsindexer.moc"
