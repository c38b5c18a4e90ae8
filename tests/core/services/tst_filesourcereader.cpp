/*
 * Checks that FileSourceReader delivers the announced number of bytes, whatever the file on disk
 * holds by then. One test reads files that are as long as announced, longer or shorter, and the
 * other a file that does not exist. Failures are expected as a false return from readInto()
 * together with an errorText() that starts with the file's name.
 */
#include "core/services/filesourcereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Writes out the buffered content before the reader opens the file.
        file.close();

        FileSourceReader reader(FileSource {QStringLiteral("x.bin"), declared, path, {}});
        // Starts with content of its own to show that readInto() appends and does not overwrite.
        QByteArray got("head");
        // Reads at least once, so the empty file goes through readInto() as well.
        do {
            const qsizetype before = got.size();
            if (!reader.readInto(got, 3)) {
                QCOMPARE(reader.errorText(), error);
                break;
            }
            QVERIFY(got.size() - before <= 3);
        } while (!reader.atEnd());
        QCOMPARE(got, "head" + expected);
        // Ties the end state to the error: after a short file atEnd() must stay false. A failure
        // that was expected but did not happen is caught here too.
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
};

QTEST_GUILESS_MAIN(TestFileSourceReader)
#include "tst_filesourcereader.moc"
