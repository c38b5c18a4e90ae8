// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferstatus.h"

#include <QTest>

class TestTransferStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statuses_data();
    void statuses();
    void directions();
};

void TestTransferStatus::statuses_data()
{
    // QFETCH in statuses() finds a column by this string and its type, so the names here must
    // match the variables there.
    QTest::addColumn<TransferStatus>("status");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("final");

    QTest::newRow("pending") << TransferStatus::pending << QStringLiteral("pending") << false;
    QTest::newRow("inProgress") << TransferStatus::inProgress << QStringLiteral("inProgress")
                                << false;
    QTest::newRow("completed") << TransferStatus::completed << QStringLiteral("completed") << true;
    QTest::newRow("failed") << TransferStatus::failed << QStringLiteral("failed") << true;
    QTest::newRow("cancelled") << TransferStatus::cancelled << QStringLiteral("cancelled") << true;
}

void TestTransferStatus::statuses()
{
    QFETCH(TransferStatus, status);
    QFETCH(QString, name);
    QFETCH(bool, final);
    QCOMPARE(TransferEnums::storedName(status), name);
    QCOMPARE(TransferEnums::transferStatusFromStoredName(name), status);
    QCOMPARE(TransferEnums::isFinalStatus(status), final);
}

void TestTransferStatus::directions()
{
    using TransferEnums::transferDirectionFromStoredName;
    QCOMPARE(TransferEnums::storedName(TransferDirection::sending), QStringLiteral("sending"));
    QCOMPARE(TransferEnums::storedName(TransferDirection::receiving), QStringLiteral("receiving"));
    QCOMPARE(transferDirectionFromStoredName(QStringLiteral("sending")),
             TransferDirection::sending);
    QCOMPARE(transferDirectionFromStoredName(QStringLiteral("receiving")),
             TransferDirection::receiving);
    // Only the bare name is a stored name: a qualified one yields nullopt, not a default
    // direction.
    QCOMPARE(transferDirectionFromStoredName(QStringLiteral("TransferDirection::sending")),
             std::nullopt);
}

QTEST_GUILESS_MAIN(TestTransferStatus)
#include "tst_transferstatus.moc"
