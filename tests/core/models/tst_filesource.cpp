// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/filesource.h"
#include "support/writefile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFileSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutSourceFails()
    {
        QString error;
        const FileSource source {QStringLiteral("x"), 1, std::nullopt, {}};
        QVERIFY(!source.openRead(&error));
        QCOMPARE(error, QStringLiteral("FileSource has neither streamFactory nor path"));
    }

    void streamFactoryWinsOverPath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("on-disk.txt"));
        QVERIFY(writeFile(path, "from the path"));
        const FileSource source {QStringLiteral("x"), 11, path, [] {
                                     auto buffer = std::make_unique<QBuffer>();
                                     buffer->setData("from stream");
                                     return buffer;
                                 }};
        QString error;
        const std::unique_ptr<QIODevice> stream = source.openRead(&error);
        QVERIFY(stream->open(QIODevice::ReadOnly));
        QCOMPARE(stream->readAll(), QByteArray("from stream"));
    }

    // The file is opened at its first read, so it yields what the file holds then.
    void opensThePathWhenFirstRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.txt"));
        QString error;
        const std::unique_ptr<QIODevice> stream =
            FileSource {QStringLiteral("later.txt"), 5, path, {}}.openRead(&error);
        QVERIFY(stream);
        QVERIFY(!stream->isOpen());

        QVERIFY(writeFile(path, "fresh"));
        QVERIFY(stream->open(QIODevice::ReadOnly));
        QCOMPARE(stream->readAll(), QByteArray("fresh"));
    }
};

QTEST_GUILESS_MAIN(TestFileSource)
#include "tst_filesource.moc"
