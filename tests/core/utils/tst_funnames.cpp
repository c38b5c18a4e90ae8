// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/discoveryservice.h"
#include "core/utils/funnames.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestFunNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listHasItsFixedOrder()
    {
        const QStringList &names = FunNames::all();
        QCOMPARE(names.size(), 103);
        QCOMPARE(names.first(), QStringLiteral("Iron Man"));
        // Positions inside the list catch a name moved or swapped there, which the size and both
        // ends would miss.
        QCOMPARE(names.at(74), QStringLiteral("Monkey D. Dragon"));
        QCOMPARE(names.at(80), QStringLiteral("Portgas D. Ace"));
        QCOMPARE(names.last(), QStringLiteral("Obito"));
        // A set drops duplicates, so an equal size means that no name occurs twice.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 103);
    }

    void pickFunName_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");

        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("Vegeta");
        QTest::newRow("empty") << QString() << QStringLiteral("Iron Man");
        // Long identifiers wrap the hash many times over 2^31.
        QTest::newRow("16 digits") << QStringLiteral("1a2b3c4d5e6f7a8b") << QStringLiteral("Sanji");
        QTest::newRow("all f") << QStringLiteral("ffffffffffffffff") << QStringLiteral("Naruto");
        // The emoji takes two UTF-16 units, so this id has three QChars, not two.
        QTest::newRow("surrogate pair")
            << QString::fromUtf8("😀x") << QStringLiteral("Silver Surfer");
    }

    void pickFunName()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        // Without the leading :: the name would find this test slot instead of the free function.
        QCOMPARE(::pickFunName(id), name);
    }

    void generateIdGivesSixteenLowercaseHexDigits()
    {
        const QRegularExpression format(QStringLiteral("^[0-9a-f]{16}$"));
        QSet<QString> seen;
        for (int i = 0; i < 500; ++i) {
            const QString id = DiscoveryService::generateId();
            QVERIFY2(format.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        QCOMPARE(seen.size(), 500);
    }
};

QTEST_GUILESS_MAIN(TestFunNames)
#include "tst_funnames.moc"
