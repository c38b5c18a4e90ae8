// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The way from incoming requests to the receive screen, one question at a time, and the
// receiving-mode rule, without a window: real requests, the discovery side recorded by a small
// double.

#include "app/home/receivingmode.h"
#include "app/receive/incomingrequestflow.h"
#include "core/services/discoveryservice.h"
#include "core/services/filetransferservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/peersource.h"
#include "core/services/settingsservice.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Records every setReceivingMode call, as the discovery service would receive it.
class DiscoveryDouble : public PeerSource
{
    Q_OBJECT

public:
    QList<bool> calls;

    QList<DeviceInfo> peers() const override { return {}; }
    void setReceivingMode(bool receiving) override { calls.append(receiving); }
    void forceRefresh() override { }
};

// The requests the flow asked about, in order.
QList<IncomingRequest *> askedAbout(const QSignalSpy &asked)
{
    QList<IncomingRequest *> requests;
    for (const QList<QVariant> &arguments : asked)
        requests.append(arguments.at(0).value<IncomingRequest *>());
    return requests;
}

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

    // Requests that come together are asked about one at a time, in the order they came, each
    // once the one before is answered; an answer to a request not asked about yet does nothing.
    void requestsAreAskedOneAtATimeInArrivalOrder()
    {
        IncomingRequestFlow flow;
        IncomingRequest first(QStringLiteral("Alder"), {});
        IncomingRequest second(QStringLiteral("Birch"), {});
        IncomingRequest third(QStringLiteral("Cedar"), {});
        QSignalSpy asked(&flow, &IncomingRequestFlow::askUser);
        for (IncomingRequest *request : {&first, &second, &third})
            flow.offer(request, QDir::tempPath());
        QCOMPARE(askedAbout(asked), QList<IncomingRequest *> {&first});

        flow.answer(&third, true);
        QCOMPARE(third.decision(), IncomingRequest::Decision::open);
        flow.answer(&first, false);
        QCOMPARE(askedAbout(asked), (QList<IncomingRequest *> {&first, &second}));
        flow.answer(&second, true);
        QCOMPARE(askedAbout(asked), (QList<IncomingRequest *> {&first, &second, &third}));
        flow.answer(&third, false);

        // The queue empty, the next request is asked about as it comes.
        IncomingRequest later(QStringLiteral("Dune"), {});
        flow.offer(&later, QDir::tempPath());
        QCOMPARE(askedAbout(asked).last(), &later);
    }

    // A request that waits its turn and is given up (its sender cancelled or its wait ran out),
    // settled some other way, or gone, leaves the queue without a question or a notice.
    void aWaitingRequestThatEndsLeavesTheQueue_data()
    {
        QTest::addColumn<int>("end");
        QTest::newRow("sender gave up") << 0;
        QTest::newRow("declined elsewhere") << 1;
        QTest::newRow("deleted") << 2;
    }

    void aWaitingRequestThatEndsLeavesTheQueue()
    {
        QFETCH(int, end);
        IncomingRequestFlow flow;
        IncomingRequest first(QStringLiteral("Alder"), {});
        auto gone = std::make_unique<IncomingRequest>(QStringLiteral("Birch"), QList<FileEntry> {});
        IncomingRequest third(QStringLiteral("Cedar"), {});
        QSignalSpy asked(&flow, &IncomingRequestFlow::askUser);
        QSignalSpy withdrawn(&flow, &IncomingRequestFlow::withdrawn);
        for (IncomingRequest *request : {&first, gone.get(), &third})
            flow.offer(request, QDir::tempPath());

        if (end == 0)
            gone->withdraw();
        else if (end == 1)
            gone->reject();
        else
            gone.reset();
        flow.answer(&first, true);
        QCOMPARE(askedAbout(asked), (QList<IncomingRequest *> {&first, &third}));
        QCOMPARE(withdrawn.count(), 0);
    }

    // The sender of the request asked about gives up: the question goes away with a notice
    // that says what happened, and the next request is asked about; an answer given after that
    // changes nothing. A request already settled is never asked about.
    void withdrawnQuestionSaysWhatHappened_data()
    {
        QTest::addColumn<bool>("waitRanOut");
        QTest::addColumn<QString>("notice");
        QTest::newRow("sender cancelled")
            << false << QStringLiteral("Alder cancelled the request.");
        QTest::newRow("sender's wait ran out")
            << true << QStringLiteral("The request from Alder was not answered in time.");
    }

    void withdrawnQuestionSaysWhatHappened()
    {
        QFETCH(bool, waitRanOut);
        QFETCH(QString, notice);
        constexpr std::chrono::milliseconds senderWait(200);
        IncomingRequestFlow flow;
        flow.setSenderWait(senderWait);
        QSignalSpy asked(&flow, &IncomingRequestFlow::askUser);
        QSignalSpy withdrawn(&flow, &IncomingRequestFlow::withdrawn);
        QSignalSpy opened(&flow, &IncomingRequestFlow::receiveScreenWanted);
        IncomingRequest request(QStringLiteral("Alder"), {});
        IncomingRequest next(QStringLiteral("Birch"), {});
        flow.offer(&request, QDir::tempPath());
        flow.offer(&next, QDir::tempPath());

        if (waitRanOut)
            QTest::qWait(int(senderWait.count()));
        request.withdraw();
        QCOMPARE(withdrawn.count(), 1);
        QCOMPARE(withdrawn.first().at(0).value<IncomingRequest *>(), &request);
        QCOMPARE(withdrawn.first().at(1).toString(), notice);
        QCOMPARE(askedAbout(asked), (QList<IncomingRequest *> {&request, &next}));
        flow.answer(&request, true);
        QCOMPARE(request.decision(), IncomingRequest::Decision::withdrawn);
        QCOMPARE(opened.count(), 0);

        flow.offer(&request, QDir::tempPath());
        QCOMPARE(asked.count(), 2);
    }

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

    // Only a sender that proves to be a remembered device marked to be accepted automatically
    // (its certificate is that device's) skips the question, each time, with a notice; one
    // that takes its name with another certificate or in the clear, and a new device, is asked
    // about. So is the marked device's batch that does not fit.
    void onlyAVerifiedMarkedDeviceIsAcceptedWithoutAsking_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fingerprint");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("asked");
        const QString desk(64, u'd');
        QTest::newRow("verified") << u"Desk"_s << desk << qint64(1) << false;
        QTest::newRow("verified, renamed") << u"Desk 2"_s << desk << qint64(1) << false;
        QTest::newRow("verified, does not fit") << u"Desk"_s << desk << (qint64(1) << 60) << true;
        QTest::newRow("impostor") << u"Desk"_s << QString(64, u'e') << qint64(1) << true;
        QTest::newRow("impostor in the clear") << u"Desk"_s << QString() << qint64(1) << true;
        QTest::newRow("new device") << u"Phone"_s << QString(64, u'f') << qint64(1) << true;
        QTest::newRow("plain") << u"Phone"_s << QString() << qint64(1) << true;
    }

    void onlyAVerifiedMarkedDeviceIsAcceptedWithoutAsking()
    {
        QFETCH(QString, name);
        QFETCH(QString, fingerprint);
        QFETCH(qint64, size);
        QFETCH(bool, asked);
        QTemporaryDir dir;
        SettingsService settings(std::make_unique<KeyValueStore>(dir.filePath(u"store.ini"_s)));
        DiscoveryService discovery;
        FileTransferService service(&discovery, &settings);
        service.trustStore()->remember(u"Desk"_s, QString(64, u'd'));
        QVERIFY(service.trustStore()->setAutoAccept(QString(64, u'd'), true));
        IncomingRequestFlow flow;
        flow.setTransferService(&service);
        QSignalSpy askedSpy(&flow, &IncomingRequestFlow::askUser);
        QSignalSpy opened(&flow, &IncomingRequestFlow::receiveScreenWanted);
        QSignalSpy automatic(&flow, &IncomingRequestFlow::acceptedAutomatically);

        for (int round = 1; round <= 2; ++round) {
            IncomingRequest request(name, {{u"a.txt"_s, size}});
            request.setPeerFingerprint(fingerprint);
            flow.offer(&request, dir.path());
            QCOMPARE(askedSpy.count(), asked ? round : 0);
            QCOMPARE(automatic.count(), asked ? 0 : round);
            if (asked) {
                QVERIFY(!flow.mayAcceptAutomatically(&request) || size > 1);
                flow.answer(&request, false);
                continue;
            }
            QCOMPARE(request.decision(), IncomingRequest::Decision::accepted);
            QCOMPARE(opened.count(), round);
            QCOMPARE(opened.last().at(0).value<IncomingRequest *>(), &request);
            QCOMPARE(automatic.last().at(1).toString(),
                     u"Receiving from %1 automatically"_s.arg(name));
        }
    }

    // The request dialog's "Accept files automatically" marks a verified sender only: an
    // accept with it from an impostor marks nothing, and a decline with it marks nothing.
    void acceptingFromNowOnMarksOnlyAVerifiedSender()
    {
        const QString desk(64, u'd');
        QTemporaryDir dir;
        SettingsService settings(std::make_unique<KeyValueStore>(dir.filePath(u"store.ini"_s)));
        DiscoveryService discovery;
        FileTransferService service(&discovery, &settings);
        service.trustStore()->remember(u"Desk"_s, desk);
        IncomingRequestFlow flow;
        flow.setTransferService(&service);
        const auto answer = [&](const QString &fingerprint, bool accepted) {
            IncomingRequest request(u"Desk"_s, {{u"a.txt"_s, 1}});
            request.setPeerFingerprint(fingerprint);
            flow.offer(&request, dir.path());
            flow.answer(&request, accepted, true);
        };
        answer(QString(64, u'e'), true);
        answer(desk, false);
        QVERIFY(!service.trustStore()->acceptsAutomatically(desk));
        QVERIFY(!service.trustStore()->acceptsAutomatically(QString(64, u'e')));
        answer(desk, true);
        QVERIFY(service.trustStore()->acceptsAutomatically(desk));
    }

    // On exactly while the home screen is up with its Receive tab current; told only on a
    // change; off once the rule is gone.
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

    // Visible while the window is open, the device receives on every tab and under every
    // screen, from the home screen's first frame until it goes or the user turns it off.
    void visibleWhileOpenReceivesOnEveryTab()
    {
        DiscoveryDouble discovery;
        {
            ReceivingMode mode;
            mode.setDiscovery(&discovery);
            mode.setVisibleWhileOpen(true);
            mode.setReceiveTabCurrent(false);
            QCOMPARE(discovery.calls, QList<bool> {});

            mode.setStarted(true);
            mode.setReceiveTabCurrent(true);
            mode.setReceiveTabCurrent(false);
            QCOMPARE(discovery.calls, QList<bool> {true});
            mode.setVisibleWhileOpen(false);
            QCOMPARE(discovery.calls, (QList<bool> {true, false}));
            mode.setVisibleWhileOpen(true);
        }
        QCOMPARE(discovery.calls, (QList<bool> {true, false, true, false}));
    }
};

QTEST_GUILESS_MAIN(TestIncomingRequestFlow)
#include "tst_incomingrequestflow.moc"
