// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a received file or its folder: the desktop's opener runs on its own; when it reports
// failure (it exits with another code than 0, or cannot be started), a notice names the file.

#include "app/components/fileopener.h"
#include "support/writefile.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestFileOpener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // No session bus: the folder goes to the opener, whatever file manager this machine has.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    }

    void openerThatFailsIsReported_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("reported");
        QTest::newRow("opened") << QStringLiteral("true") << false;
        QTest::newRow("no program for the type") << QStringLiteral("false") << true;
        QTest::newRow("no opener at all") << QStringLiteral("/nonexistent/opener") << true;
    }

    void openerThatFailsIsReported()
    {
        QFETCH(QString, program);
        QFETCH(bool, reported);
        // The opener's process deletes itself once it has ended.
        const auto deleteEnded = qScopeGuard(
            [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
        FileOpener opener;
        opener.setProperty("program", program);
        QSignalSpy failed(&opener, &FileOpener::failed);
        opener.open(QStringLiteral("/saved/holiday <b>photos.zip"));
        if (!reported) {
            QVERIFY(!failed.wait(500));
            return;
        }
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("No application found to open holiday <b>photos.zip."));
    }

    void folderThatCannotBeShownIsReported_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("reported");
        QTest::newRow("shown") << 0 << false;
        QTest::newRow("no file manager") << 3 << true;
    }

    // Without a file manager on the bus the folder goes to the opener, and a failure there is
    // said, as for a file.
    void folderThatCannotBeShownIsReported()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, reported);
        const auto deleteEnded = qScopeGuard(
            [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString opened = dir.filePath(QStringLiteral("opened"));
        const QString script = dir.filePath(QStringLiteral("opener"));
        QVERIFY(writeFile(script,
                          QStringLiteral("#!/bin/sh\nprintf %s \"$1\" > '%1'\nexit %2\n")
                              .arg(opened)
                              .arg(exitCode)
                              .toUtf8()));
        QVERIFY(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));

        FileOpener opener;
        opener.setProperty("program", script);
        QSignalSpy failed(&opener, &FileOpener::failed);
        opener.showInFolder(QStringLiteral("/saved/trip/holiday <b>photos.zip"));
        const auto argument = [&opened] {
            QFile file(opened);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_COMPARE(argument(), QByteArray("/saved/trip"));
        if (!reported) {
            QTest::qWait(500);
            QCOMPARE(failed.size(), 0);
            return;
        }
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("No file manager found to show holiday <b>photos.zip."));
    }

    void missingOpenerForAFolderIsReported()
    {
        FileOpener opener;
        opener.setProperty("program", QStringLiteral("/nonexistent/opener"));
        QSignalSpy failed(&opener, &FileOpener::failed);
        opener.showInFolder(QStringLiteral("/saved/notes.txt"));
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("No file manager found to show notes.txt."));
    }
};

QTEST_GUILESS_MAIN(TestFileOpener)
#include "tst_fileopener.moc"
