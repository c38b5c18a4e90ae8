// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/spaceshortfall.h"

#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSpaceShortfall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figures_data()
    {
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<QString>("line");
        const qint64 gb = qint64(1) << 30;
        QTest::newRow("fits exactly") << qint64(1000) << qint64(1000) << QString();
        QTest::newRow("one byte short")
            << qint64(1001) << qint64(1000) << QStringLiteral("Needs 1001 B, 1000 B free");
        // The product is cut to whole bytes, 4.2 * 2^30 to 4509715660, which still shows as 4.20
        // with units of 1024.
        QTest::newRow("gigabytes") << qint64(4.2 * gb) << qint64(1.1 * gb)
                                   << QStringLiteral("Needs 4.20 GB, 1.10 GB free");
        QTest::newRow("nothing free")
            << qint64(1) << qint64(0) << QStringLiteral("Needs 1 B, 0 B free");
        QTest::newRow("empty batch") << qint64(0) << qint64(0) << QString();
    }

    void figures()
    {
        QFETCH(qint64, needed);
        QFETCH(qint64, available);
        QFETCH(QString, line);
        // An empty line in the table stands for "fits", as a missing result is turned into an
        // empty string.
        QCOMPARE(spaceShortfall(needed, available).value_or(QString()), line);
    }

    // A save folder that the receive would still have to make is measured on the file system
    // of its nearest existing parent.
    void folderNotMadeYet()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("not/made/yet"));
        const qint64 free = QStorageInfo(dir.path()).bytesAvailable();
        QVERIFY(free > 0);
        QVERIFY(!spaceShortfall(1, folder));
        // Other programs may free space after the measurement above; the extra 2^40 bytes keep the
        // need well beyond it. The figures vary by machine, so only the ends of the line are
        // compared.
        const std::optional<QString> line = spaceShortfall(free + (qint64(1) << 40), folder);
        QVERIFY(line);
        QVERIFY2(line->startsWith(QStringLiteral("Needs "))
                     && line->endsWith(QStringLiteral(" free")),
                 qPrintable(*line));
    }
};

QTEST_GUILESS_MAIN(TestSpaceShortfall)
#include "tst_spaceshortfall.moc"
