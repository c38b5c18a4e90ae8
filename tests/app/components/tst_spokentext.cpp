// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A text that changes often reaches the screen reader at once the first time, then at most once
// per interval, and its latest version is never lost. The quiet interval ends only in the event
// loop, so a test with a short interval sees every step without waiting on a clock.

#include "app/components/spokentext.h"

#include <QSignalSpy>
#include <QTest>

class TestSpokenText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesWithinTheIntervalAreHeldBackToTheLatest()
    {
        SpokenText text;
        QCOMPARE(text.interval(), SpokenText::defaultIntervalMs);
        text.setInterval(1);
        QSignalSpy spoken(&text, &SpokenText::spokenChanged);

        text.setText(QStringLiteral("10%"));
        QCOMPARE(text.spoken(), QStringLiteral("10%"));
        text.setText(QStringLiteral("20%"));
        text.setText(QStringLiteral("30%"));
        QCOMPARE(text.spoken(), QStringLiteral("10%"));
        QCOMPARE(spoken.size(), 1);

        QVERIFY(spoken.wait());
        QCOMPARE(text.spoken(), QStringLiteral("30%"));
        QCOMPARE(spoken.size(), 2);

        // The interval after a change passes with nothing new: the next change is told at once.
        QVERIFY(!spoken.wait(50));
        text.setText(QStringLiteral("40%"));
        QCOMPARE(text.spoken(), QStringLiteral("40%"));
    }

    void anUrgentChangeIsToldAtOnce_data()
    {
        QTest::addColumn<bool>("urgentFirst");
        QTest::newRow("status set before the text") << true;
        QTest::newRow("status set after the text") << false;
    }

    // A change of the urgent part is told at once with the text that goes with it, whichever of
    // the two is set first; the changes after it wait for the interval again.
    void anUrgentChangeIsToldAtOnce()
    {
        QFETCH(bool, urgentFirst);
        SpokenText text;
        text.setInterval(60'000);
        text.setUrgent(QStringLiteral("Sending"));
        text.setText(QStringLiteral("a, Sending, 10%"));
        text.setText(QStringLiteral("a, Sending, 50%"));
        QCoreApplication::processEvents();
        QCOMPARE(text.spoken(), QStringLiteral("a, Sending, 10%"));
        QSignalSpy spoken(&text, &SpokenText::spokenChanged);

        const QString failed = QStringLiteral("a, Failed");
        if (urgentFirst)
            text.setUrgent(QStringLiteral("Failed"));
        text.setText(failed);
        if (!urgentFirst)
            text.setUrgent(QStringLiteral("Failed"));
        QTRY_COMPARE_WITH_TIMEOUT(text.spoken(), failed, 1000);
        QCOMPARE(spoken.size(), 1);

        text.setUrgent(QStringLiteral("Failed, Connection lost."));
        text.setText(QStringLiteral("a, Failed, Connection lost."));
        QTRY_COMPARE_WITH_TIMEOUT(text.spoken(), QStringLiteral("a, Failed, Connection lost."),
                                  1000);

        text.setText(QStringLiteral("a, Failed, Connection lost., 40%"));
        QCoreApplication::processEvents();
        QCOMPARE(text.spoken(), QStringLiteral("a, Failed, Connection lost."));
        QCOMPARE(spoken.size(), 2);
    }

    // A text that comes back to what was last told within the interval is not told again.
    void returningToTheToldTextSaysNothing()
    {
        SpokenText text;
        text.setInterval(1);
        text.setText(QStringLiteral("Pending"));
        QSignalSpy spoken(&text, &SpokenText::spokenChanged);
        text.setText(QStringLiteral("Active"));
        text.setText(QStringLiteral("Pending"));
        QVERIFY(!spoken.wait(50));
        QCOMPARE(text.spoken(), QStringLiteral("Pending"));
    }
};

QTEST_GUILESS_MAIN(TestSpokenText)
#include "tst_spokentext.moc"
