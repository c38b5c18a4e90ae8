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
