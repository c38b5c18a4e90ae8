// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/friendlyerror.h"

#include <QTest>

class TestFriendlyError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapsErrorTexts_data();
    void mapsErrorTexts();
};

void TestFriendlyError::mapsErrorTexts_data()
{
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("message");

    const QString declined = QStringLiteral("Receiver declined the request.");
    const QString notAvailable = QStringLiteral("Receiver is not available.");
    const QString timedOut = QStringLiteral("Connection timed out. Is the receiver online?");
    const QString failed = QStringLiteral("Transfer failed. Please try again.");

    QTest::newRow("decline") << QStringLiteral("Transfer declined by receiver") << declined;
    QTest::newRow("reset") << QStringLiteral("Connection reset by peer") << notAvailable;
    QTest::newRow("errno 104") << QStringLiteral("write failed (OS Error, errno = 104)")
                               << notAvailable;
    QTest::newRow("refused") << QStringLiteral("Connection refused") << notAvailable;
    QTest::newRow("broken pipe") << QStringLiteral("Broken pipe") << notAvailable;
    QTest::newRow("another certificate")
        << QStringLiteral("The host name did not match any of the valid hosts for this certificate")
        << QStringLiteral("The receiver could not be verified.");
    QTest::newRow("handshake refused")
        << QStringLiteral("Error during SSL handshake: error:0A000410:SSL routines::sslv3 alert "
                          "handshake failure")
        << QStringLiteral("Could not set up an encrypted connection.");
    QTest::newRow("timed out") << QStringLiteral("Socket operation timed out") << timedOut;
    QTest::newRow("timeout") << QStringLiteral("Decision timeout after 60 s") << timedOut;
    QTest::newRow("upper case") << QStringLiteral("CONNECTION REFUSED") << notAvailable;
    // The first matching row wins over later ones.
    QTest::newRow("declined before timeout")
        << QStringLiteral("declined after a timeout") << declined;
    QTest::newRow("reset before timed out")
        << QStringLiteral("timed out, then connection reset") << notAvailable;
    QTest::newRow("receiver failed")
        << QStringLiteral("Receiver failed while writing file data.") << failed;
    QTest::newRow("disconnected") << QStringLiteral(
        "Receiver disconnected before confirming completion.")
                                  << failed;
    QTest::newRow("unreadable file") << QStringLiteral("No such file or directory") << failed;
    QTest::newRow("empty") << QString() << failed;
}

void TestFriendlyError::mapsErrorTexts()
{
    QFETCH(QString, errorText);
    QFETCH(QString, message);
    QCOMPARE(FriendlyError::friendlyError(errorText), message);
}

QTEST_APPLESS_MAIN(TestFriendlyError)
#include "tst_friendlyerror.moc"
