// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/droppeditemsindexer.h"
#include "core/services/filesourcereader.h"
#include "core/utils/filedescriptor.h"
#include "support/writefile.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFileSourceReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Exactly the declared bytes come out, appended in chunks of at most the asked size; a file
    // that holds fewer fails rather than shifting the data of the files after it.
    void readsTheDeclaredSize_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("error");
        QTest::newRow("as announced")
            << QByteArray("0123456789") << qint64(10) << QByteArray("0123456789") << QString();
        // With chunks of at most 3 bytes, the 7 announced ones take at least three reads, and the
        // last three bytes of the file must stay unread.
        QTest::newRow("grown since announced")
            << QByteArray("0123456789") << qint64(7) << QByteArray("0123456") << QString();
        // The four bytes that exist are still handed over; the error concerns the six that are
        // missing.
        QTest::newRow("shrunk since announced")
            << QByteArray("0123") << qint64(10) << QByteArray("0123")
            << QStringLiteral("x.bin: file is shorter than announced");
        QTest::newRow("empty") << QByteArray() << qint64(0) << QByteArray() << QString();
    }

    void readsTheDeclaredSize()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, declared);
        QFETCH(QByteArray, expected);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.bin"));
        QVERIFY(writeFile(path, content));

        FileSourceReader reader(FileSource {QStringLiteral("x.bin"), declared, path, {}});
        QByteArray got("head");
        do {
            const qsizetype before = got.size();
            if (!reader.readInto(got, 3)) {
                QCOMPARE(reader.errorText(), error);
                break;
            }
            QVERIFY(got.size() - before <= 3);
        } while (!reader.atEnd());
        QCOMPARE(got, "head" + expected);
        QCOMPARE(reader.atEnd(), error.isEmpty());
    }

    // A missing file fails with the file layer's text, also when it was announced empty.
    void missingFileFails_data()
    {
        QTest::addColumn<qint64>("declared");
        // There is nothing to read in this case, so it shows that the reader opens the file
        // regardless of the announced size.
        QTest::newRow("announced empty") << qint64(0);
        QTest::newRow("announced with data") << qint64(4);
    }

    void missingFileFails()
    {
        QFETCH(qint64, declared);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone.txt"));
        FileSourceReader reader(FileSource {QStringLiteral("gone.txt"), declared, path, {}});
        QByteArray block;
        QVERIFY(!reader.readInto(block, 1024));
        QVERIFY(block.isEmpty());
        // The second half is the system's own wording, so the comparison assumes untranslated
        // messages.
        QCOMPARE(reader.errorText(), QStringLiteral("gone.txt: No such file or directory"));
    }

    // What another user may put in place of a listed file before it is sent: the file fails
    // with its reason and nothing of what is there now is read. The pipe is held open for
    // writing with data in it, so that a reader that opened it would get that data rather than
    // wait.
    void replacedSinceListedFails_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("error");
        QTest::newRow("link to a private file")
            << QStringLiteral("link")
            << QStringLiteral("a.txt: Replaced by a link since it was listed");
        QTest::newRow("other file renamed over it")
            << QStringLiteral("file") << QStringLiteral("a.txt: Replaced since it was listed");
        QTest::newRow("pipe") << QStringLiteral("pipe")
                              << QStringLiteral("a.txt: Not a regular file");
    }

    void replacedSinceListedFails()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString share = dir.filePath(QStringLiteral("share"));
        const QString listed = share + QStringLiteral("/a.txt");
        const QString secret = dir.filePath(QStringLiteral("private.txt"));
        QVERIFY(QDir().mkpath(share));
        QVERIFY(writeFile(listed, "public") && writeFile(secret, "SECRET"));
        const QList<FileSource> found = DroppedItemsIndexer::scanDir(share);
        QCOMPARE(found.size(), 1);

        int pipe = -1;
        const auto closePipe = qScopeGuard([&pipe] { ::close(pipe); });
        const QByteArray native = QFile::encodeName(listed);
        if (replacement == QStringLiteral("file")) {
            // Over the listed file while it still exists, as an editor saves a file.
            QVERIFY(writeFile(listed + QStringLiteral(".new"), "OTHERS"));
            QCOMPARE(::rename((native + ".new").constData(), native.constData()), 0);
        } else if (replacement == QStringLiteral("link")) {
            QVERIFY(QFile::remove(listed) && QFile::link(secret, listed));
        } else {
            QVERIFY(QFile::remove(listed));
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
            pipe = ::open(native.constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(pipe >= 0);
            QCOMPARE(::write(pipe, "public", 6), 6);
        }

        // Read through the program, or handed to the kernel by its descriptor.
        FileSourceReader reader(found.first());
        QByteArray block;
        QVERIFY(!reader.readInto(block, 1024));
        QVERIFY(block.isEmpty());
        QCOMPARE(reader.errorText(), error);
        FileSourceReader direct(found.first());
        QCOMPARE(direct.fileDescriptor(), -1);
        QCOMPARE(direct.errorText(), error);
        // The check before connecting refuses it for the same reason.
        FileSource checked = found.first();
        QCOMPARE(FileSourceReader::checkReadable(checked),
                 std::optional<QString>(error.sliced(QStringLiteral("a.txt: ").size())));
    }

    // The check keeps the size of what it opened, so a file rewritten since it was listed goes
    // whole, as it is now, rather than cut or failed at the listed size.
    void checkTakesTheSizeOfWhatItOpened_data()
    {
        QTest::addColumn<QByteArray>("now");
        QTest::newRow("grown") << QByteArray("public, and more since");
        QTest::newRow("shrunk") << QByteArray("pub");
        QTest::newRow("emptied") << QByteArray();
    }

    void checkTakesTheSizeOfWhatItOpened()
    {
        QFETCH(QByteArray, now);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeFile(path, "public"));
        const QList<FileSource> found = DroppedItemsIndexer::indexDroppedItems({path});
        QCOMPARE(found.size(), 1);
        QVERIFY(writeFile(path, now));

        FileSource file = found.first();
        QCOMPARE(FileSourceReader::checkReadable(file), std::nullopt);
        QCOMPARE(file.size, now.size());
        QCOMPARE(file.identity, found.first().identity);
        FileSourceReader reader(file);
        QByteArray block;
        QVERIFY2(reader.readInto(block, 1024), qPrintable(reader.errorText()));
        QCOMPARE(block, now);
        QVERIFY(reader.atEnd());
    }

    // The check opens and closes a listed file without reading it: what only a read shows, an
    // error of the medium or of a remote file system, fails the send when it reaches the file,
    // named with the reason. A loopback's link speed is a regular file that opens and then
    // refuses every read, as such a file does.
    void dataThatFailOnlyOnReadFailTheSend()
    {
        const QString path = QStringLiteral("/sys/class/net/lo/speed");
        int readError = 0;
        {
            FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY));
            char byte = 0;
            if (file.get() < 0 || ::read(file.get(), &byte, 1) >= 0)
                QSKIP("needs a file that opens and then fails to read");
            readError = errno;
        }
        const QList<FileSource> found = DroppedItemsIndexer::indexDroppedItems({path});
        QCOMPARE(found.size(), 1);
        FileSource file = found.first();
        QCOMPARE(FileSourceReader::checkReadable(file), std::nullopt);
        FileSourceReader reader(file);
        QByteArray block;
        QVERIFY(!reader.readInto(block, 1024));
        QCOMPARE(reader.errorText(), QStringLiteral("speed: ") + qt_error_string(readError));
    }

    // A link given on its own is the person's choice: it is read as the file it leads to.
    void givenLinkIsReadAsItsTarget()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.txt"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(writeFile(target, "target"));
        QVERIFY(QFile::link(target, link));
        const QList<FileSource> found = DroppedItemsIndexer::indexDroppedItems({link});
        QCOMPARE(found.size(), 1);
        FileSourceReader reader(found.first());
        QByteArray block;
        QVERIFY2(reader.readInto(block, 1024), qPrintable(reader.errorText()));
        QCOMPARE(block, QByteArray("target"));
    }
};

QTEST_GUILESS_MAIN(TestFileSourceReader)
#include "tst_filesourcereader.moc"
