// The way from an incoming request to the receive screen, and the receiving-mode rule, without a
// window: real requests and records, the discovery side recorded by a small double.

#include "app/models/peersource.h"
#include "app/screens/incomingrequestflow.h"
#include "app/screens/receivingmode.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records every setReceivingMode call, as the discovery service would receive it.
class DiscoveryDouble : public PeerSource
{
    Q_OBJECT

public:
    QList<bool> calls;

    QList<DeviceInfo> peers() const override { return {}; }
    void setReceivingMode(bool receiving) override { calls.append(receiving); }
};

} // namespace

class TestIncomingRequestFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Accept opens the receive screen at once, with the request: its records come later.
    // Decline opens nothing.
    void acceptOpensTheReceiveScreenAtOnce()
    {
        IncomingRequestFlow flow;
        IncomingRequest accepted(QStringLiteral("Alder"), {{QStringLiteral("a.txt"), 1}});
        IncomingRequest declined(QStringLiteral("Birch"), {{QStringLiteral("b.txt"), 1}});
        QSignalSpy opened(&flow, &IncomingRequestFlow::receiveScreenWanted);
        flow.offer(&accepted, QDir::tempPath());
        flow.offer(&declined, QDir::tempPath());

        flow.answer(&accepted, true);
        QCOMPARE(accepted.decision(), IncomingRequest::Decision::accepted);
        QVERIFY(!accepted.batch());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).value<IncomingRequest *>(), &accepted);

        flow.answer(&declined, false);
        QCOMPARE(declined.decision(), IncomingRequest::Decision::declined);
        QCOMPARE(opened.count(), 1);
    }

    // The sender gives up: the question goes away with a notice, and an answer given after
    // that changes nothing. A request already settled is never asked about.
    void withdrawnRequestIsNoLongerAsked()
    {
        IncomingRequestFlow flow;
        QSignalSpy asked(&flow, &IncomingRequestFlow::askUser);
        QSignalSpy withdrawn(&flow, &IncomingRequestFlow::withdrawn);
        QSignalSpy opened(&flow, &IncomingRequestFlow::receiveScreenWanted);
        IncomingRequest request(QStringLiteral("Alder"), {});
        flow.offer(&request, QDir::tempPath());

        request.withdraw();
        QCOMPARE(withdrawn.count(), 1);
        QCOMPARE(withdrawn.first().at(1).toString(),
                 QStringLiteral("Alder cancelled the request."));
        flow.answer(&request, true);
        QCOMPARE(request.decision(), IncomingRequest::Decision::withdrawn);
        QCOMPARE(opened.count(), 0);

        flow.offer(&request, QDir::tempPath());
        QCOMPARE(asked.count(), 1);
    }

    // On exactly while the home screen is up with its Receive tab current; told only on a
    // change; off once the rule is gone.
    // The question carries a note when the batch does not fit in the save folder (also one
    // that does not exist yet); the user may still accept.
    void spaceNoteWhenTheBatchDoesNotFit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("noted");
        QTest::newRow("fits") << qint64(1) << false;
        QTest::newRow("does not fit") << (qint64(1) << 60) << true;
    }

    void spaceNoteWhenTheBatchDoesNotFit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, noted);
        IncomingRequestFlow flow;
        IncomingRequest request(QStringLiteral("Alder"), {{QStringLiteral("disk.img"), size}});
        QSignalSpy asked(&flow, &IncomingRequestFlow::askUser);
        flow.offer(&request, QDir::temp().filePath(QStringLiteral("not-yet/made")));
        QCOMPARE(asked.count(), 1);
        const QString note = asked.first().at(1).toString();
        QCOMPARE(!note.isEmpty(), noted);
        if (noted)
            QVERIFY2(note.startsWith(QStringLiteral("Needs "))
                         && note.endsWith(QStringLiteral(" free")),
                     qPrintable(note));
        flow.answer(&request, true);
        QCOMPARE(request.decision(), IncomingRequest::Decision::accepted);
    }

    void receivingModeFollowsTheHomeScreenAndTab()
    {
        DiscoveryDouble discovery;
        {
            ReceivingMode mode;
            mode.setDiscovery(&discovery);
            mode.setReceiveTabCurrent(false);
            mode.setReceiveTabCurrent(true);
            QCOMPARE(discovery.calls, QList<bool> {});

            mode.setStarted(true);
            QCOMPARE(discovery.calls, QList<bool> {true});
            mode.setReceiveTabCurrent(false);
            mode.setReceiveTabCurrent(false);
            mode.setReceiveTabCurrent(true);
            QCOMPARE(discovery.calls, (QList<bool> {true, false, true}));
        }
        QCOMPARE(discovery.calls, (QList<bool> {true, false, true, false}));
    }
};

QTEST_GUILESS_MAIN(TestIncomingRequestFlow)
#include "tst_incomingrequestflow.moc"
