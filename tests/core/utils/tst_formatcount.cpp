// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/formatcount.h"

#include <QLocale>
#include <QTest>

class TestFormatCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groups_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << qint64(0) << QStringLiteral("0");
        QTest::newRow("three digits") << qint64(999) << QStringLiteral("999");
        QTest::newRow("four digits") << qint64(1000) << QStringLiteral("1,000");
        QTest::newRow("ten thousand") << qint64(10000) << QStringLiteral("10,000");
        QTest::newRow("seven digits") << qint64(1234567) << QStringLiteral("1,234,567");
    }

    // The same text under a system language that groups otherwise.
    void groups()
    {
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatCount(count), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormatCount)
#include "tst_formatcount.moc"
