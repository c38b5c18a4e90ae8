// The wait for an accepted request's transfer ids: ids reported before or during the wait,
// none in time, or a request that goes away; one end each time.

#include "transferidswait.h"

#include <QSignalSpy>
#include <QTest>

// Both signals are watched with spies, and most tests keep the event loop running after the first
// signal, so that a second or contrary one would be counted.
class TestTransferIdsWait : public QObject
{
    Q_OBJECT

private:
    // A small request for one file of 3 bytes. The parent owns it; with nullptr the caller has to
    // delete it.
    static IncomingRequest *request(QObject *parent)
    {
        return new IncomingRequest(QStringLiteral("Sender"), {{QStringLiteral("a.txt"), 3}},
                                   parent);
    }

private Q_SLOTS:
    // The engine reports the ids while accept() runs, before anyone waits.
    void idsReportedBeforeTheWaitArrive()
    {
        QObject owner;
        IncomingRequest *asked = request(&owner);
        asked->accept();
        asked->reportTransferIds({QStringLiteral("x"), QStringLiteral("y")});
        TransferIdsWait wait;
        QSignalSpy arrived(&wait, &TransferIdsWait::arrived);
        QSignalSpy gaveUp(&wait, &TransferIdsWait::gaveUp);
        wait.start(asked);
        // Even with the ids already known, start() must not emit arrived() before it returns; the
        // signal comes later from the event loop.
        QCOMPARE(arrived.size(), 0);
        QVERIFY(arrived.wait(1000));
        QCOMPARE(arrived.first().first().toStringList(),
                 (QStringList {QStringLiteral("x"), QStringLiteral("y")}));
        QTest::qWait(50);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(gaveUp.size(), 0);
    }

    void idsReportedDuringTheWaitArriveOnce()
    {
        QObject owner;
        IncomingRequest *asked = request(&owner);
        TransferIdsWait wait;
        wait.setTimeout(100);
        QSignalSpy arrived(&wait, &TransferIdsWait::arrived);
        QSignalSpy gaveUp(&wait, &TransferIdsWait::gaveUp);
        wait.start(asked);
        asked->reportTransferIds({QStringLiteral("z")});
        QCOMPARE(arrived.size(), 1);
        // Waits 200 ms against a time-out of 100 ms, so a timer left running after the ids came
        // would show up as gaveUp().
        QTest::qWait(200);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(gaveUp.size(), 0);
    }

    void noIdsInTimeGiveUp()
    {
        QObject owner;
        IncomingRequest *asked = request(&owner);
        TransferIdsWait wait;
        wait.setTimeout(50);
        QSignalSpy arrived(&wait, &TransferIdsWait::arrived);
        QSignalSpy gaveUp(&wait, &TransferIdsWait::gaveUp);
        wait.start(asked);
        QVERIFY(gaveUp.wait(1000));
        // The wait has already ended, so these ids must not bring a second end.
        asked->reportTransferIds({QStringLiteral("late")});
        QCOMPARE(arrived.size(), 0);
        QCOMPARE(gaveUp.size(), 1);
    }

    void aRequestThatGoesAwayGivesUp()
    {
        auto *asked = request(nullptr);
        TransferIdsWait wait;
        QSignalSpy gaveUp(&wait, &TransferIdsWait::gaveUp);
        wait.start(asked);
        delete asked;
        // Checked without running the event loop: the destruction itself has to end the wait, not
        // the time-out.
        QCOMPARE(gaveUp.size(), 1);
    }
};

QTEST_MAIN(TestTransferIdsWait)
#include "tst_transferidswait.moc"
