// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/conflictresolver.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestConflictResolver : public QObject
{
    Q_OBJECT

private:
    static void touch(const QString &path, const QByteArray &content = {})
    {
        QVERIFY(writeFile(path, content));
    }

    static ConflictResolver::Resolved create(ConflictResolver &resolver, const QString &name)
    {
        SaveFile file;
        return resolver.resolveConflict(name, file);
    }

    // Hidden entries count too, so a stray dot file would show up in a comparison. Sorting by name
    // gives the fixed order that the expected lists are written in.
    static QStringList entriesOf(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                      QDir::Name);
    }

    // The marker text keeps a missing file apart from an empty one: a check against an empty
    // QByteArray fails if the file is not there.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private Q_SLOTS:
    void resolvesNamesInOneBatch_data()
    {
        // "existing" is put into the folder before the batch, where a trailing slash asks for a
        // folder instead of a file. "announced" and "expected" run in parallel: the name at one
        // index must come out as the name at the same index.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("free name") << QStringList {} << QStringList {QStringLiteral("photo.jpg")}
                                   << QStringList {QStringLiteral("photo.jpg")};
        // The existing photo.jpg pushes the first file to (1), and that name, now given, pushes
        // the second to (2).
        QTest::newRow("counter before the extension")
            << QStringList {QStringLiteral("photo.jpg")}
            << QStringList {QStringLiteral("photo.jpg"), QStringLiteral("photo.jpg")}
            << QStringList {QStringLiteral("photo(1).jpg"), QStringLiteral("photo(2).jpg")};
        // The counter goes before the last dot, so a double extension is split: "archive.tar" +
        // "(1)" + ".gz".
        QTest::newRow("only the last extension")
            << QStringList {QStringLiteral("archive.tar.gz")}
            << QStringList {QStringLiteral("archive.tar.gz")}
            << QStringList {QStringLiteral("archive.tar(1).gz")};
        QTest::newRow("no extension")
            << QStringList {QStringLiteral("README")} << QStringList {QStringLiteral("README")}
            << QStringList {QStringLiteral("README(1)")};
        // A dot at the very start begins the name and not an extension; splitting there would give
        // "(1).profile".
        QTest::newRow("leading dot is no extension")
            << QStringList {QStringLiteral(".profile")} << QStringList {QStringLiteral(".profile")}
            << QStringList {QStringLiteral(".profile(1)")};
        // Here the last dot does split the name although nothing follows it, so the counter lands
        // before the dot.
        QTest::newRow("trailing dot")
            << QStringList {QStringLiteral("notes.")} << QStringList {QStringLiteral("notes.")}
            << QStringList {QStringLiteral("notes(1).")};
        QTest::newRow("two equal names in a folder holding one")
            << QStringList {QStringLiteral("a.txt")}
            << QStringList {QStringLiteral("a.txt"), QStringLiteral("a.txt")}
            << QStringList {QStringLiteral("a(1).txt"), QStringLiteral("a(2).txt")};
        // Counters fill gaps. The first file finds a.txt and a(1).txt on disk and takes 2; the
        // second also skips 2, given a moment ago, and 3, on disk, and takes 4.
        QTest::newRow("first free counter")
            << QStringList {QStringLiteral("a.txt"), QStringLiteral("a(1).txt"),
                            QStringLiteral("a(3).txt")}
            << QStringList {QStringLiteral("a.txt"), QStringLiteral("a.txt")}
            << QStringList {QStringLiteral("a(2).txt"), QStringLiteral("a(4).txt")};
        // An announced name that looks counted is used as it stands when free. It then blocks that
        // counter: the third file finds a.txt and a(1).txt both given and moves on to 2.
        QTest::newRow("counted name announced as such")
            << QStringList {}
            << QStringList {QStringLiteral("a.txt"), QStringLiteral("a(1).txt"),
                            QStringLiteral("a.txt")}
            << QStringList {QStringLiteral("a.txt"), QStringLiteral("a(1).txt"),
                            QStringLiteral("a(2).txt")};
        // Both kinds of slash separate folders here. The first three names all shrink to x.bin and
        // then compete for it, hence the counters 1 and 2; y.bin has no rival.
        QTest::newRow("unclean folders in the name are dropped")
            << QStringList {}
            << QStringList {QStringLiteral("..\\..\\x.bin"), QStringLiteral("sub/../x.bin"),
                            QStringLiteral("/abs/x.bin"), QStringLiteral("mixed\\dir/y.bin")}
            << QStringList {QStringLiteral("x.bin"), QStringLiteral("x(1).bin"),
                            QStringLiteral("x(2).bin"), QStringLiteral("y.bin")};
        QTest::newRow("an existing folder takes the name")
            << QStringList {QStringLiteral("dir/")} << QStringList {QStringLiteral("dir")}
            << QStringList {QStringLiteral("dir(1)")};
    }

    void resolvesNamesInOneBatch()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, announced);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const QString &name : existing) {
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(folder.path()).mkdir(name));
            else
                touch(folder.filePath(name));
        }

        // Taken after the setup, so the comparison below shows only what reserving adds.
        const QStringList before = entriesOf(folder.path());

        // Reserving chooses the names that creating gives, and creates nothing.
        ConflictResolver reserver(folder.path());
        // A second resolver, because each one remembers the names it has given: both runs have to
        // start with none given to yield the same list.
        ConflictResolver creator(folder.path());
        QStringList reserved;
        for (const QString &name : announced)
            reserved << reserver.reserve(name).path();
        // Holds for names without usable folders, as in this table. For a name with folders,
        // reserving does create the top one, which treesKeepTheirFolders checks.
        QCOMPARE(entriesOf(folder.path()), before);
        QStringList resolved;
        for (const QString &name : announced)
            resolved << create(creator, name).path();

        // The paths are expected to be the folder as it was passed in, one native separator and
        // the name, compared as plain text.
        QStringList expectedPaths;
        for (const QString &name : expected)
            expectedPaths << folder.path() + QDir::separator() + name;
        QCOMPARE(reserved, expectedPaths);
        QCOMPARE(resolved, expectedPaths);
    }

    // Files that exist, or appear between two files of a batch, are never truncated: their
    // names are skipped.
    void createsEmptyFilesUnderFreeNames()
    {
        QTemporaryDir folder;
        touch(folder.filePath(QStringLiteral("a.txt")), "keep me");
        ConflictResolver resolver(folder.path());

        const ConflictResolver::Resolved first = create(resolver, QStringLiteral("a.txt"));
        // Takes the next counter behind the resolver's back. The second file must notice it on
        // disk: a.txt, a(1).txt and a(2).txt are all taken by then, so it becomes a(3).txt.
        touch(folder.filePath(QStringLiteral("a(2).txt")), "appeared");
        // Loses its folder part and so asks for a.txt like the first file.
        const ConflictResolver::Resolved second = create(resolver, QStringLiteral("..\\a.txt"));

        QVERIFY(first.created);
        QVERIFY(second.created);
        QCOMPARE(QFileInfo(first.path()).fileName(), QStringLiteral("a(1).txt"));
        QCOMPARE(QFileInfo(second.path()).fileName(), QStringLiteral("a(3).txt"));
        QCOMPARE(QFileInfo(first.path()).size(), 0);
        QCOMPARE(QFileInfo(second.path()).size(), 0);
        QCOMPARE(readFile(folder.filePath(QStringLiteral("a.txt"))), QByteArray("keep me"));
        QCOMPARE(readFile(folder.filePath(QStringLiteral("a(2).txt"))), QByteArray("appeared"));
    }

    // A reserved name that something else takes before the file has it is left alone: the
    // file gets the next name that is free and given to no other file of the batch. Where the
    // file is opened without a name, it has none until it is named, and never replaces what is
    // there then.
    void reservedNameTakenMeanwhileMovesOn()
    {
        QTemporaryDir folder;
        ConflictResolver resolver(folder.path());
        const QString first = resolver.reserve(QStringLiteral("a.txt")).path();
        const QString second = resolver.reserve(QStringLiteral("a.txt")).path();
        touch(first, "appeared");

        SaveFile file;
        const ConflictResolver::Resolved opened =
            resolver.createReserved(QStringLiteral("a.txt"), first, file);
        QVERIFY(opened.created);
        QVERIFY(file.isOpen());
        QVERIFY(file.write("new", 3));
        if (!opened.named)
            QCOMPARE(entriesOf(folder.path()), QStringList {QStringLiteral("a.txt")});
        const ConflictResolver::Resolved moved =
            resolver.nameReserved(QStringLiteral("a.txt"), opened.path(), file);
        QVERIFY2(moved.named, qPrintable(moved.errorString));
        file.close();
        QVERIFY(resolver.createReserved(QStringLiteral("a.txt"), second, file).created);
        const ConflictResolver::Resolved kept =
            resolver.nameReserved(QStringLiteral("a.txt"), second, file);
        file.close();

        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("a(1).txt"));
        QCOMPARE(QFileInfo(moved.path()).fileName(), QStringLiteral("a(2).txt"));
        QCOMPARE(kept.path(), second);
        QVERIFY(kept.named);
        QCOMPARE(readFile(first), QByteArray("appeared"));
        QCOMPARE(readFile(moved.path()), QByteArray("new"));
        QCOMPARE(readFile(second), QByteArray());
    }

    // An existence check follows links and reports a dangling one as missing, so a.txt would look
    // free, and a plain create would then make the file at the link's target. The link itself has
    // to count as taking the name, which leads to a(1).txt.
    void danglingLinkIsNeverWrittenThrough()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QFile::link(target, folder.filePath(QStringLiteral("a.txt"))));

        ConflictResolver resolver(folder.path());
        const ConflictResolver::Resolved created = create(resolver, QStringLiteral("a.txt"));

        QVERIFY(created.created);
        QCOMPARE(QFileInfo(created.path()).fileName(), QStringLiteral("a(1).txt"));
        QVERIFY(!QFileInfo::exists(target));
    }

    // A tree lands whole in folders of its own: its top folder is resolved once per batch, so a
    // second tree of the same name never mixes into the first; equal names inside a folder get
    // counters there; two top folders resolve independently of each other.
    void treesKeepTheirFolders()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("photos/2024")));
        touch(folder.filePath(QStringLiteral("photos/2024/a.jpg")), "old");
        const QStringList announced {
            QStringLiteral("photos/2024/a.jpg"),
            QStringLiteral("photos/2025/a.jpg"),
            QStringLiteral("photos/2024/a.jpg"),
            QStringLiteral("photos/a.jpg"),
            QStringLiteral("docs/a.jpg"),
            QStringLiteral("photos"),
            QStringLiteral("a.jpg"),
        };
        const QStringList expected {
            QStringLiteral("photos(1)/2024/a.jpg"),
            QStringLiteral("photos(1)/2025/a.jpg"),
            QStringLiteral("photos(1)/2024/a(1).jpg"),
            QStringLiteral("photos(1)/a.jpg"),
            QStringLiteral("docs/a.jpg"),
            QStringLiteral("photos(2)"),
            QStringLiteral("a.jpg"),
        };

        ConflictResolver resolver(folder.path());
        QStringList reserved;
        for (const QString &name : announced)
            reserved << resolver.reserve(name).path();
        // Reserving makes the top folders and nothing below them.
        QCOMPARE(entriesOf(folder.path()),
                 (QStringList {QStringLiteral("docs"), QStringLiteral("photos"),
                               QStringLiteral("photos(1)")}));
        QVERIFY(entriesOf(folder.filePath(QStringLiteral("photos(1)"))).isEmpty());
        QStringList created;
        for (int index = 0; index < announced.size(); ++index) {
            SaveFile file;
            const ConflictResolver::Resolved made =
                resolver.createReserved(announced[index], reserved[index], file);
            QVERIFY2(made.created, qPrintable(made.errorString));
            created << made.path();
        }

        QStringList expectedPaths;
        for (const QString &name : expected)
            expectedPaths << folder.path() + QDir::separator() + name;
        QCOMPARE(reserved, expectedPaths);
        QCOMPARE(created, expectedPaths);
        QCOMPARE(readFile(folder.filePath(QStringLiteral("photos/2024/a.jpg"))), QByteArray("old"));
    }

    // Names whose parts are not all clean lose their folders and land in the save folder under
    // their last component, as every name did before folders: nothing lands outside.
    void uncleanRelativeNamesLoseTheirFolders_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<bool>("windowsRules");
        QTest::addColumn<QString>("expected");

        // One bad part costs the name all its folders, not just that part: "a/./b" becomes b and
        // not a/b, and "a/b\c/d" becomes d. The drive and device rows are bad only under Windows
        // rules, as the last row shows by keeping "C:" as an ordinary folder.
        QTest::newRow("dot dot") << QStringLiteral("a/../../x") << false << QStringLiteral("x");
        QTest::newRow("absolute") << QStringLiteral("/etc/x") << false << QStringLiteral("x");
        QTest::newRow("empty part") << QStringLiteral("a//b") << false << QStringLiteral("b");
        QTest::newRow("leading dot") << QStringLiteral("./a") << false << QStringLiteral("a");
        QTest::newRow("dot inside") << QStringLiteral("a/./b") << false << QStringLiteral("b");
        QTest::newRow("NUL in a folder") << QStringLiteral("a") + QChar(0) + QStringLiteral("b/c")
                                         << false << QStringLiteral("c");
        QTest::newRow("backslash in a part")
            << QStringLiteral("a/b\\c/d") << false << QStringLiteral("d");
        QTest::newRow("drive under Windows rules")
            << QStringLiteral("C:/x") << true << QStringLiteral("x");
        QTest::newRow("device under Windows rules")
            << QStringLiteral("con/x") << true << QStringLiteral("x");
        QTest::newRow("drive is a folder name elsewhere")
            << QStringLiteral("C:/x") << false << QStringLiteral("C:/x");
    }

    void uncleanRelativeNamesLoseTheirFolders()
    {
        QFETCH(QString, announced);
        QFETCH(bool, windowsRules);
        QFETCH(QString, expected);
        QTemporaryDir parent;
        // The save folder sits one level below the temporary one so that an escape can be seen:
        // followed literally, "a/../../x" would end up in the parent, whose listing must hold
        // nothing but "save".
        const QString save = parent.filePath(QStringLiteral("save"));
        QVERIFY(QDir().mkpath(save));
        // The rules are passed in and not taken from the platform, so the Windows rows are checked
        // on other systems too.
        ConflictResolver resolver(save,
                                  windowsRules ? ConflictResolver::NameRules::Windows
                                               : ConflictResolver::NameRules::Posix);

        const ConflictResolver::Resolved made = create(resolver, announced);

        QVERIFY2(made.created, qPrintable(made.errorString));
        QCOMPARE(made.path(), save + QDir::separator() + expected);
        QVERIFY(QFileInfo(made.path()).isFile());
        QCOMPARE(entriesOf(parent.path()), QStringList {QStringLiteral("save")});
    }

    // A folder swapped for a link between the top folder's creation and the file's: the file
    // is not created, and nothing is written where the link points.
    void linkBelowTheTopFolderIsNotFollowed()
    {
        QTemporaryDir parent;
        const QString save = parent.filePath(QStringLiteral("save"));
        const QString outside = parent.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(save) && QDir().mkpath(outside));
        ConflictResolver resolver(save);
        const QString reserved = resolver.reserve(QStringLiteral("top/mid/a.txt")).path();
        QVERIFY(QFile::link(outside, save + QStringLiteral("/top/mid")));

        SaveFile file;
        const ConflictResolver::Resolved made =
            resolver.createReserved(QStringLiteral("top/mid/a.txt"), reserved, file);

        QVERIFY(!made.created);
        QVERIFY(!made.errorString.isEmpty());
        QVERIFY(entriesOf(outside).isEmpty());
        QVERIFY(QFileInfo(save + QStringLiteral("/top/mid")).isSymLink());
    }

    // A link below the top folder decides no reserved name: what lies where it points is never
    // looked at, so a name taken there is still given here (and its creation then fails).
    void linkBelowTheTopFolderDecidesNoName()
    {
        QTemporaryDir parent;
        const QString save = parent.filePath(QStringLiteral("save"));
        const QString outside = parent.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(save) && QDir().mkpath(outside));
        touch(outside + QStringLiteral("/a.txt"));
        ConflictResolver resolver(save);
        QVERIFY(resolver.reserve(QStringLiteral("top/first.txt")).errorString.isEmpty());
        QVERIFY(QFile::link(outside, save + QStringLiteral("/top/mid")));

        const ConflictResolver::Resolved reserved =
            resolver.reserve(QStringLiteral("top/mid/a.txt"));

        QVERIFY(reserved.errorString.isEmpty());
        QCOMPARE(reserved.relative, QStringLiteral("top/mid/a.txt"));
    }

    // Names are reserved without a look at each one: in the save folder from its names as they
    // were at the first reservation, below the batch's own top folder as free. A file that
    // someone puts under a reserved name afterwards, in either place, is never replaced: the
    // batch's file moves on to the next free name.
    void nameTakenAfterTheFolderWasReadMovesOn_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("saved");
        QTest::newRow("in the save folder")
            << QStringLiteral("b.txt") << QStringLiteral("b(1).txt");
        QTest::newRow("below the top folder")
            << QStringLiteral("top/b.txt") << QStringLiteral("top/b(1).txt");
    }

    void nameTakenAfterTheFolderWasReadMovesOn()
    {
        QFETCH(QString, announced);
        QFETCH(QString, saved);
        QTemporaryDir folder;
        touch(folder.filePath(QStringLiteral("a.txt")), "there before");
        ConflictResolver resolver(folder.path());
        QCOMPARE(QFileInfo(resolver.reserve(QStringLiteral("a.txt")).path()).fileName(),
                 QStringLiteral("a(1).txt"));
        QVERIFY(resolver.reserve(QStringLiteral("top/a.txt")).errorString.isEmpty());
        const QString reserved = resolver.reserve(announced).path();
        QCOMPARE(reserved, folder.filePath(announced));
        touch(reserved, "someone else's");

        SaveFile file;
        const ConflictResolver::Resolved opened =
            resolver.createReserved(announced, reserved, file);
        QVERIFY2(opened.created, qPrintable(opened.errorString));
        QVERIFY(file.write("ours", 4));
        const ConflictResolver::Resolved named =
            resolver.nameReserved(announced, opened.path(), file);
        QVERIFY2(named.named, qPrintable(named.errorString));
        QVERIFY(file.close());

        QCOMPARE(named.path(), folder.filePath(saved));
        QCOMPARE(readFile(named.path()), QByteArray("ours"));
        QCOMPARE(readFile(reserved), QByteArray("someone else's"));
    }

    // The save folder is the one the batch was accepted into: replaced meanwhile by a link to
    // somewhere else, it still receives the batch's files, and nothing lands at the link's
    // target.
    void saveFolderReplacedByALinkKeepsTheBatch()
    {
        QTemporaryDir parent;
        const QString save = parent.filePath(QStringLiteral("save"));
        const QString moved = parent.filePath(QStringLiteral("moved"));
        const QString outside = parent.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(save) && QDir().mkpath(outside));
        // Must come before the rename: the resolver is tied to the folder that exists when it is
        // constructed, not to whatever the path names later.
        ConflictResolver resolver(save);
        QVERIFY(QDir().rename(save, moved));
        QVERIFY(QFile::link(outside, save));

        QVERIFY(create(resolver, QStringLiteral("a.txt")).created);
        // A name with a folder is tried as well, because its top folder must also be made in the
        // original save folder.
        QVERIFY(create(resolver, QStringLiteral("photos/b.jpg")).created);

        QCOMPARE(entriesOf(moved),
                 QStringList({QStringLiteral("a.txt"), QStringLiteral("photos")}));
        QCOMPARE(entriesOf(moved + QStringLiteral("/photos")),
                 QStringList({QStringLiteral("b.jpg")}));
        QVERIFY(entriesOf(outside).isEmpty());
    }

    // Deepest first and only the empty ones: a folder holding a file stays, and so does every
    // folder that was there before.
    void removesOnlyTheEmptyFoldersItCreated()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("before")));
        ConflictResolver resolver(folder.path());
        SaveFile kept;
        QVERIFY(resolver.resolveConflict(QStringLiteral("a/b/kept.txt"), kept).created);
        kept.close();
        SaveFile removed;
        const ConflictResolver::Resolved gone =
            resolver.resolveConflict(QStringLiteral("a/c/d/gone.txt"), removed);
        removed.close();
        QVERIFY(QFile::remove(gone.path()));
        QVERIFY(resolver.reserve(QStringLiteral("e/f.txt")).errorString.isEmpty());

        resolver.removeCreatedFolders();

        QCOMPARE(entriesOf(folder.path()),
                 (QStringList {QStringLiteral("a"), QStringLiteral("before")}));
        QCOMPARE(entriesOf(folder.filePath(QStringLiteral("a"))),
                 QStringList {QStringLiteral("b")});
    }

    void unusableNamesFailToCreate_data()
    {
        QTest::addColumn<QString>("announced");
        // In each row the last component, after either kind of slash, is empty, a dot name or
        // holds a NUL. Dropping the folders cannot rescue such a name, so nothing is left to
        // create.
        QTest::newRow("empty") << QString();
        QTest::newRow("folder separator only") << QStringLiteral("sub/");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("dot dot after folders") << QStringLiteral("a\\b\\..");
        // The system would cut the name at the NUL and create another file than the one named.
        QTest::newRow("NUL inside") << QStringLiteral("cut") + QChar(0) + QStringLiteral(".txt");
        QTest::newRow("NUL only") << QString(QChar(0));
    }

    void unusableNamesFailToCreate()
    {
        QFETCH(QString, announced);
        QTemporaryDir folder;
        ConflictResolver resolver(folder.path());

        const ConflictResolver::Resolved created = create(resolver, announced);

        QVERIFY(!created.created);
        QVERIFY(!created.errorString.isEmpty());
        // Reserving has to refuse the same names, so a caller can learn of the failure before any
        // data arrives.
        QVERIFY(!resolver.reserve(announced).errorString.isEmpty());
        // No folder may be left either: "sub/" must not create "sub".
        QVERIFY(
            QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // Windows strips trailing dots and spaces, opens a device for a reserved name whatever its
    // extension, and writes an alternate stream for a name with a colon: such names would not
    // create the file named, so they are refused there; elsewhere they are ordinary names.
    void namesWindowsWouldChange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onWindows");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("plain") << QStringLiteral("report.txt") << true << true;
        // The device rows show how a name is matched: ignoring case, and only by what stands
        // before the first dot, without trailing spaces. "Aux.tar.gz" is judged as "aux" and "prn
        // .txt" as "prn", while "console.txt" merely starts like a device.
        QTest::newRow("device") << QStringLiteral("CON") << false << true;
        QTest::newRow("device lower case") << QStringLiteral("nul") << false << true;
        QTest::newRow("device with extension") << QStringLiteral("Aux.tar.gz") << false << true;
        QTest::newRow("device with space") << QStringLiteral("prn .txt") << false << true;
        QTest::newRow("numbered device") << QStringLiteral("com1") << false << true;
        QTest::newRow("numbered device 9") << QStringLiteral("LPT9.log") << false << true;
        QTest::newRow("device as a prefix") << QStringLiteral("console.txt") << true << true;
        // Numbered devices have one digit from 1 to 9, so 0 and 10 are ordinary names.
        QTest::newRow("device number 0") << QStringLiteral("COM0") << true << true;
        QTest::newRow("device number 10") << QStringLiteral("COM10.txt") << true << true;
        QTest::newRow("colon") << QStringLiteral("notes:today.txt") << false << true;
        QTest::newRow("stream") << QStringLiteral("a.txt:hidden") << false << true;
        QTest::newRow("trailing dot") << QStringLiteral("a.txt.") << false << true;
        QTest::newRow("trailing space") << QStringLiteral("a.txt ") << false << true;
        QTest::newRow("leading dot") << QStringLiteral(".profile") << true << true;
        // The one row refused under both sets of rules, because a NUL ends a file name for the
        // system everywhere.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) << false << false;
    }

    void namesWindowsWouldChange()
    {
        QFETCH(QString, name);
        QFETCH(bool, onWindows);
        QFETCH(bool, elsewhere);

        QCOMPARE(ConflictResolver::isFileName(name, ConflictResolver::NameRules::Windows),
                 onWindows);
        QCOMPARE(ConflictResolver::isFileName(name, ConflictResolver::NameRules::Posix), elsewhere);
    }

    void folderThatIsAFileFailsToCreate()
    {
        QTemporaryDir parent;
        const QString notAFolder = parent.filePath(QStringLiteral("plain"));
        touch(notAFolder);
        // Constructing reports nothing; the unusable folder shows only as an error on the first
        // file.
        ConflictResolver resolver(notAFolder);

        const ConflictResolver::Resolved created = create(resolver, QStringLiteral("a.txt"));

        QVERIFY(!created.created);
        QVERIFY(!created.errorString.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConflictResolver)
#include "tst_conflictresolver.moc"
