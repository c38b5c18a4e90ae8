// Opening a received file: the desktop's opener runs on its own; when it reports failure (it
// exits with another code than 0, or cannot be started), a notice names the file.

#include "app/screens/fileopener.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

class TestFileOpener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
};

QTEST_GUILESS_MAIN(TestFileOpener)
#include "tst_fileopener.moc"
