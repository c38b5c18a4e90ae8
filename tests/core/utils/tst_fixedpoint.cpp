// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/fixedpoint.h"

#include <QTest>

class TestFixedPoint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rounding_data();
    void rounding();
};

void TestFixedPoint::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact half goes up, 1 digit") << 1.25 << 1 << QStringLiteral("1.3");
    QTest::newRow("exact half goes up, 0 digits") << 2.5 << 0 << QStringLiteral("3");
    QTest::newRow("odd half goes up too") << 1.5 << 0 << QStringLiteral("2");
    QTest::newRow("exact half goes up, 2 digits") << 0.125 << 2 << QStringLiteral("0.13");
    // The double nearest to 1.005 is about 1.00499999999999989, so it rounds down to 1.00, while
    // 0.05 in the next row is held slightly above the half and rounds up.
    QTest::newRow("binary value just below half") << 1.005 << 2 << QStringLiteral("1.00");
    QTest::newRow("binary value just above half") << 0.05 << 1 << QStringLiteral("0.1");
    QTest::newRow("binary value below half, 2 digits") << 2.675 << 2 << QStringLiteral("2.67");
    QTest::newRow("binary value above half, carry") << 99.995 << 2 << QStringLiteral("100.00");
    QTest::newRow("carry into a new digit") << 999.96 << 1 << QStringLiteral("1000.0");
    QTest::newRow("carry through the point") << 9.5 << 0 << QStringLiteral("10");
    QTest::newRow("zero keeps its digits") << 0.0 << 2 << QStringLiteral("0.00");
    QTest::newRow("whole number") << 1024.0 << 1 << QStringLiteral("1024.0");
    // Beyond the range of 64-bit integers, so a way through qint64 would fail here.
    QTest::newRow("large whole number") << 1e21 << 0 << QStringLiteral("1000000000000000000000");
    QTest::newRow("tiny value") << 5e-324 << 2 << QStringLiteral("0.00");
    QTest::newRow("negative half away from zero") << -1.25 << 1 << QStringLiteral("-1.3");
    // Once all digits shown are zero the minus sign goes too: "0.0", not "-0.0".
    QTest::newRow("negative rounding to zero has no sign") << -0.01 << 1 << QStringLiteral("0.0");
}

void TestFixedPoint::rounding()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(fixedPoint(value, digits), expected);
}

QTEST_GUILESS_MAIN(TestFixedPoint)
#include "tst_fixedpoint.moc"
