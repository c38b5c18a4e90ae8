// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The send screen's list of files: its texts, the selection rules of a tap, removal and the
// merge rule for files that arrive after the list was made.

#include "app/send/filesourcelist.h"
#include "app/send/sendfilelistmodel.h"
#include "core/services/filesourcereader.h"
#include "support/writefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QList<FileSource> sources(const QStringList &paths)
{
    QList<FileSource> list;
    for (const QString &path : paths)
        list.append({QFileInfo(path).fileName(), 10, path, {}});
    return list;
}

QStringList paths(const SendFileListModel &model)
{
    QStringList result;
    for (const FileSource &file : model.files())
        result.append(file.path.value_or(QString()));
    return result;
}

QList<int> selectedRows(const SendFileListModel &model)
{
    QList<int> rows;
    for (int row = 0; row < model.count(); ++row) {
        if (model.data(model.index(row), SendFileListModel::SelectedRole).toBool())
            rows.append(row);
    }
    return rows;
}

} // namespace

class TestSendFileListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("selectionText");
        QTest::addColumn<QString>("sendLabel");
        QTest::newRow("none") << 0 << 0 << u"0 file"_s << QString() << u"Select files first"_s;
        QTest::newRow("one") << 1 << 0 << u"1 file"_s << QString() << u"Send File"_s;
        QTest::newRow("two") << 2 << 1 << u"2 files"_s << u"· 1 selected"_s << u"Send 2 Files"_s;
        QTest::newRow("three") << 3 << 0 << u"3 files"_s << QString() << u"Send 3 Files"_s;
        QTest::newRow("two of five")
            << 5 << 2 << u"5 files"_s << u"· 2 selected"_s << u"Send 5 Files"_s;
        QTest::newRow("thousands") << 10000 << 1000 << u"10,000 files"_s << u"· 1,000 selected"_s
                                   << u"Send 10,000 Files"_s;
    }

    void texts()
    {
        QFETCH(int, files);
        QFETCH(int, selected);
        SendFileListModel model;
        QStringList listed;
        for (int i = 0; i < files; ++i)
            listed.append(u"/d/f%1"_s.arg(i));
        model.mergeFiles(sources(listed));
        for (int row = 0; row < selected; ++row)
            model.tap(row, true);
        QTEST(model.countText(), "countText");
        QTEST(model.selectionText(), "selectionText");
        QTEST(model.sendLabel(), "sendLabel");
    }

    // Each step is "row" for a plain tap or "^row" for a tap with Control (or Meta) held.
    void taps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("plain tap selects alone") << QStringList {u"1"_s} << QList<int> {1};
        QTest::newRow("second plain tap deselects")
            << QStringList {u"1"_s, u"1"_s} << QList<int> {};
        QTest::newRow("plain tap moves") << QStringList {u"1"_s, u"2"_s} << QList<int> {2};
        QTest::newRow("control adds") << QStringList {u"0"_s, u"^2"_s} << QList<int> {0, 2};
        QTest::newRow("control removes, keeps others")
            << QStringList {u"0"_s, u"^2"_s, u"^3"_s, u"^2"_s} << QList<int> {0, 3};
        QTest::newRow("plain tap on one of several selects it alone")
            << QStringList {u"0"_s, u"^1"_s, u"1"_s} << QList<int> {1};
    }

    void taps()
    {
        QFETCH(QStringList, steps);
        SendFileListModel model;
        model.mergeFiles(sources({u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}));
        for (const QString &step : steps)
            model.tap(QString(step).remove(u'^').toInt(), step.startsWith(u'^'));
        QTEST(selectedRows(model), "selected");
    }

    void removingTheSelection()
    {
        SendFileListModel model;
        model.mergeFiles(sources({u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s, u"/e"_s}));
        QCOMPARE(model.deleteSelected(), 0);
        model.tap(0, true);
        model.tap(2, true);
        model.tap(4, true);
        QCOMPARE(model.deleteSelected(), 3);
        QCOMPARE(paths(model), QStringList({u"/b"_s, u"/d"_s}));
        QCOMPARE(model.selectedCount(), 0);
        QCOMPARE(SendFileListModel::removedNotice(3), u"3 files removed"_s);
        QCOMPARE(SendFileListModel::removedNotice(1), u"1 file removed"_s);
        QCOMPARE(SendFileListModel::removedNotice(1000), u"1,000 files removed"_s);
    }

    // One file removed with its own control leaves the rest of the selection alone.
    void removingOneFile()
    {
        SendFileListModel model;
        model.mergeFiles(sources({u"/a"_s, u"/b"_s, u"/c"_s}));
        model.tap(0, true);
        model.tap(1, true);
        model.deleteSingle(1);
        QCOMPARE(paths(model), QStringList({u"/a"_s, u"/c"_s}));
        QCOMPARE(selectedRows(model), QList<int> {0});
        QCOMPARE(model.selectedCount(), 1);
    }

    void mergeRule()
    {
        SendFileListModel model;
        model.mergeFiles(sources({u"/x/a"_s}));
        model.mergeFiles(sources({u"/x/a"_s, u"/x/b"_s}));
        QCOMPARE(paths(model), QStringList({u"/x/a"_s, u"/x/b"_s}));
        // A folder and a file inside it in one drop: the new files are not checked against
        // one another.
        model.mergeFiles(sources({u"/y/in/c"_s, u"/y/in/c"_s}));
        QCOMPARE(paths(model), QStringList({u"/x/a"_s, u"/x/b"_s, u"/y/in/c"_s, u"/y/in/c"_s}));
        // Entries with one path are still two entries, each selectable on its own.
        model.tap(3, false);
        QCOMPARE(selectedRows(model), QList<int> {3});
    }

    // A file out of a chosen folder is listed with its folders, one chosen on its own bare.
    void namesShowTheirFolders()
    {
        SendFileListModel model;
        QList<FileSource> files = sources({u"/p/photos/2024/a.jpg"_s, u"/p/b.jpg"_s});
        files.first().folder = u"photos/2024"_s;
        model.mergeFiles(files);
        QCOMPARE(model.data(model.index(0), SendFileListModel::NameRole).toString(),
                 u"photos/2024/a.jpg"_s);
        QCOMPARE(model.data(model.index(1), SendFileListModel::NameRole).toString(), u"b.jpg"_s);
    }

    // The home screen's lists: shared files first, then dropped, in one merge; both emptied.
    void takingTheHandedOverFiles()
    {
        FileSourceList shared;
        FileSourceList dropped;
        shared.mergeFiles(sources({u"/s/1"_s, u"/s/2"_s}));
        dropped.mergeFiles(sources({u"/d/1"_s, u"/s/1"_s}));
        SendFileListModel model;
        model.takeAll({&shared, &dropped});
        QCOMPARE(paths(model), QStringList({u"/s/1"_s, u"/s/2"_s, u"/d/1"_s, u"/s/1"_s}));
        QCOMPARE(shared.count(), 0);
        QCOMPARE(dropped.count(), 0);
    }

    void pickingFiles()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const QString &name, int size) {
            const QString path = dir.filePath(name);
            return writeFile(path, QByteArray(size, 'x')) ? QUrl::fromLocalFile(path) : QUrl();
        };
        const QUrl a = write(u"a.txt"_s, 3);
        const QUrl b = write(u"b.txt"_s, 5);
        const QUrl gone = QUrl::fromLocalFile(dir.filePath(u"gone.txt"_s));

        SendFileListModel model;
        model.pickFiles({a, gone}, false);
        QCOMPARE(model.files().at(0).name, u"a.txt"_s);
        QCOMPARE(model.files().at(0).size, 3);
        QCOMPARE(model.files().at(1).size, 0);

        // Add More skips what is listed; nothing chosen changes nothing.
        model.pickFiles({b, a}, true);
        QCOMPARE(model.count(), 3);
        model.pickFiles({}, false);
        QCOMPARE(model.count(), 3);

        // Replacing the list takes the selection with it, so nothing counts files now gone.
        model.tap(0, true);
        model.tap(1, true);
        model.pickFiles({b}, false);
        QCOMPARE(paths(model), QStringList({b.toLocalFile()}));
        QCOMPARE(model.selectedCount(), 0);
        QCOMPARE(model.deleteSelected(), 0);
    }

    // A picked file is sent only as the file that was picked: a link picked is read as the file
    // it leads to, a file replaced since by a link is not read at all.
    void pickedFilesAreReadAsPicked()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(u"target.txt"_s);
        const QString link = dir.filePath(u"link.txt"_s);
        const QString replaced = dir.filePath(u"replaced.txt"_s);
        for (const QString &path : {target, replaced}) {
            QVERIFY(writeFile(path, "target"));
        }
        QVERIFY(QFile::link(target, link));
        SendFileListModel model;
        model.pickFiles({QUrl::fromLocalFile(link), QUrl::fromLocalFile(replaced)}, false);
        QVERIFY(QFile::remove(replaced) && QFile::link(target, replaced));

        QByteArray block;
        FileSourceReader picked(model.files().at(0));
        QVERIFY2(picked.readInto(block, 64), qPrintable(picked.errorText()));
        QCOMPARE(block, "target");
        FileSourceReader swapped(model.files().at(1));
        QVERIFY(!swapped.readInto(block, 64));
        QCOMPARE(swapped.errorText(), u"replaced.txt: Replaced by a link since it was listed"_s);
    }
};

QTEST_GUILESS_MAIN(TestSendFileListModel)
#include "tst_sendfilelistmodel.moc"
