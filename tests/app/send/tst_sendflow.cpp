// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One send of the send screen against real sockets on loopback: the batch's records as the
// transfer service creates them, the end of the batch however it went, and a cancel.

#include "app/fixtures/scriptedreceiver.h"
#include "app/send/sendflow.h"
#include "core/services/discoveryservice.h"
#include "core/services/filetransferservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingsservice.h"
#include "core/services/transferprotocol.h"
#include "support/networkguard.h"
#include "support/writefile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSendFlow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<DiscoveryService> m_discovery;
    std::unique_ptr<FileTransferService> m_service;

    static DeviceInfo peerAt(quint16 port)
    {
        return DeviceInfo(u"peer"_s, u"Quiet Otter"_s, u"127.0.0.1"_s, port, {}, true, u"linux"_s);
    }

    // The path of a file written with contents, empty when it could not be.
    QString write(const QString &name, const QByteArray &contents)
    {
        const QString path = m_dir.filePath(name);
        return writeFile(path, contents) ? path : QString();
    }

    // Three listed files, one of them missing.
    void fill(SendFileListModel &files)
    {
        QStringList paths;
        for (const QString &name : {u"a.bin"_s, u"b.bin"_s}) {
            paths.append(m_dir.filePath(name));
            QVERIFY(writeFile(paths.last(), QByteArray(100, 'x')));
        }
        paths.append(m_dir.filePath(u"missing.bin"_s));
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        files.pickFiles(urls, false);
    }

private Q_SLOTS:
    void init()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("sends batches: run inside `unshare -n` (scripts/test)");
        m_settings = std::make_unique<SettingsService>(
            std::make_unique<KeyValueStore>(m_dir.filePath(u"store.ini"_s)));
        m_discovery = std::make_unique<DiscoveryService>();
        m_service = std::make_unique<FileTransferService>(m_discovery.get(), m_settings.get());
    }

    void cleanup()
    {
        m_service.reset();
        m_discovery.reset();
        m_settings.reset();
        // A device one test remembers would make the next one's peer an impostor.
        QFile::remove(m_dir.filePath(u"store.ini"_s));
    }

    // The mark follows the target and what the service remembers: a new device becomes
    // verified once remembered, and a device under that name with another certificate, or in
    // the clear, is not it.
    void trustMarkFollowsTheTargetAndTheRememberedDevices()
    {
        const QString desk(64, u'd');
        SendFlow flow;
        QCOMPARE(flow.trustMark(), QString());
        flow.setTransferService(m_service.get());
        QSignalSpy changed(&flow, &SendFlow::trustChanged);
        flow.setTarget(peerAt(1).withTlsFingerprint(desk));
        QCOMPARE(flow.trustMark(),
                 u"New device · code "_s
                     + TrustStore::pairingCode(m_service->ownFingerprint(), desk));
        m_service->trustStore()->remember(u"Quiet Otter"_s, desk);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(flow.trustMark(), u"Verified"_s);
        QVERIFY(!flow.trustWarns());
        for (const QString &other : {QString(64, u'e'), QString()}) {
            flow.setTarget(peerAt(1).withTlsFingerprint(other));
            QCOMPARE(flow.trustMark(), u"This is not the Quiet Otter you know"_s);
            QVERIFY(flow.trustWarns());
        }
    }

    // A peer that cannot be reached fails every file; the batch still ends, all done, and its
    // line shows every file ended by the time the title says so.
    void everyFileFailed()
    {
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }
        SendFlow flow;
        flow.setTransferService(m_service.get());
        flow.setTarget(peerAt(closedPort));
        SendFileListModel files;
        fill(files);

        bool endedBeforeItsLine = false;
        connect(&flow, &SendFlow::stateChanged, this, [&] {
            endedBeforeItsLine = endedBeforeItsLine || (flow.done() && !flow.batch()->allDone());
        });

        flow.send(&files);
        QVERIFY(flow.sending());
        QCOMPARE(flow.batch()->count(), 3);
        QCOMPARE(flow.batch()->records().at(0)->fileName(), u"a.bin"_s);
        QCOMPARE(flow.batch()->records(), m_service->transfers().mid(0, 3));

        QTRY_VERIFY(flow.done());
        QVERIFY(!flow.sending());
        QVERIFY(!endedBeforeItsLine);
        QVERIFY(flow.batch()->allDone());
        for (const TransferItem *record : flow.batch()->records())
            QCOMPARE(record->status(), TransferStatus::failed);
    }

    // While the batch waits for the peer's answer a second send does nothing; a cancel ends it.
    void cancelWhileWaiting()
    {
        QTcpServer silentPeer;
        QVERIFY(silentPeer.listen(QHostAddress::LocalHost));
        SendFlow flow;
        flow.setTransferService(m_service.get());
        flow.setTarget(peerAt(silentPeer.serverPort()));
        SendFileListModel files;
        fill(files);

        flow.send(&files);
        const QList<TransferItem *> batch = flow.batch()->records();
        flow.send(&files);
        QCOMPARE(flow.batch()->records(), batch);
        QCOMPARE(m_service->transfers().size(), 3);
        QTRY_VERIFY(silentPeer.hasPendingConnections());

        flow.cancel();
        QTRY_VERIFY(flow.done());
        QTRY_VERIFY(flow.batch()->allDone());
        QCOMPARE(batch.at(0)->status(), TransferStatus::cancelled);
    }

    // Once the batch is over the title says what became of it: the receiver declined it, did
    // not answer within the sender's wait, this side cancelled it, or it failed.
    void titleSaysWhatHappened_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("title");
        QTest::newRow("declined") << u"decline"_s << u"Transfer Declined"_s;
        QTest::newRow("not answered") << u"silence"_s << u"Not Answered in Time"_s;
        QTest::newRow("cancelled here") << u"cancel"_s << u"Cancelled by You"_s;
        QTest::newRow("failed") << u"unreachable"_s << u"Transfer Interrupted"_s;
    }

    void titleSaysWhatHappened()
    {
        QFETCH(QString, end);
        QFETCH(QString, title);
        TransferServiceLimits limits;
        limits.send.decision = std::chrono::milliseconds(300);
        m_service->setLimits(limits);
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        const quint16 port = peer.serverPort();
        if (end == u"unreachable"_s)
            peer.close();
        SendFlow flow;
        flow.setTransferService(m_service.get());
        flow.setTarget(peerAt(port));
        SendFileListModel files;
        fill(files);

        flow.send(&files);
        QCOMPARE(flow.title(), u"Sending Files"_s);
        if (end != u"unreachable"_s) {
            QTRY_VERIFY(peer.hasPendingConnections());
            QTcpSocket *receiver = peer.nextPendingConnection();
            QTRY_VERIFY(receiver->bytesAvailable() > 0);
            if (end == u"decline"_s)
                receiver->write(QByteArray(1, TransferProtocol::declineByte));
            else if (end == u"cancel"_s)
                flow.cancel();
        }
        QTRY_VERIFY(flow.done());
        QCOMPARE(flow.title(), title);
    }

    // While the receiver decides, the flow counts down the sender's decision limit in whole
    // seconds; an answer ends the wait, and so does a receiver that never answers, twice over.
    void countsDownWhileTheReceiverDecides()
    {
        TransferServiceLimits limits;
        limits.send.decision = std::chrono::milliseconds(2500);
        m_service->setLimits(limits);
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        SendFlow flow;
        flow.setTransferService(m_service.get());
        flow.setTarget(peerAt(peer.serverPort()));
        SendFileListModel files;
        fill(files);

        for (int round = 0; round < 2; ++round) {
            QList<int> seconds;
            connect(&flow, &SendFlow::decisionSecondsLeftChanged, &flow, [&] {
                if (flow.awaitingDecision())
                    seconds.append(flow.decisionSecondsLeft());
            });
            flow.send(&files);
            QVERIFY(!flow.awaitingDecision());
            QTRY_VERIFY(flow.awaitingDecision());
            QCOMPARE(flow.decisionSecondsLeft(), 3);
            QCOMPARE(flow.title(), u"Waiting for Quiet Otter to accept…"_s);
            // Nobody answers: the wait ends with the send, which times out.
            QTRY_VERIFY_WITH_TIMEOUT(flow.done(), 5000);
            QVERIFY(!flow.awaitingDecision());
            QCOMPARE(seconds, (QList<int> {3, 2, 1}));
            disconnect(&flow, &SendFlow::decisionSecondsLeftChanged, &flow, nullptr);
            while (peer.hasPendingConnections())
                delete peer.nextPendingConnection();
        }

        // An answer ends the wait at once, before the limit.
        flow.send(&files);
        QTRY_VERIFY(flow.awaitingDecision());
        QTRY_VERIFY(peer.hasPendingConnections());
        QTcpSocket *receiver = peer.nextPendingConnection();
        receiver->write(QByteArray(1, TransferProtocol::acceptByte));
        QTRY_VERIFY_WITH_TIMEOUT(!flow.awaitingDecision(), 1000);
        QCOMPARE(flow.decisionSecondsLeft(), 0);
        QTRY_VERIFY(flow.done());
    }

    // A batch that ended with files that did not arrive (the receiver refused the second file;
    // or this side cancelled while the second was under way) offers them again; one retry sends
    // exactly those to the same receiver, the changed one as it is now, and a batch that then
    // arrives whole offers nothing more.
    void retrySendsWhatDidNotArrive_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("title");
        QTest::newRow("refused") << false << u"Transfer Interrupted"_s;
        QTest::newRow("cancelled midway") << true << u"Cancelled by You"_s;
    }

    void retrySendsWhatDidNotArrive()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, title);
        ScriptedReceiver receiver;
        receiver.play(1, cancel ? ScriptedReceiver::Next::Stall : ScriptedReceiver::Next::Fail);
        SendFlow flow;
        flow.setTransferService(m_service.get());
        flow.setTarget(peerAt(quint16(receiver.port())));
        SendFileListModel files;
        const QList<QUrl> urls {QUrl::fromLocalFile(write(u"a.bin"_s, QByteArray(100, 'a'))),
                                QUrl::fromLocalFile(write(u"b.bin"_s, QByteArray(400, 'b'))),
                                QUrl::fromLocalFile(write(u"c.bin"_s, QByteArray(300, 'c')))};
        files.pickFiles(urls, false);
        QCOMPARE(flow.retry(), QString());

        flow.send(&files);
        QCOMPARE(flow.retryCount(), 0);
        const QList<TransferItem *> first = flow.batch()->records();
        if (cancel) {
            QTRY_COMPARE(first.at(1)->bytesTransferred(), 200);
            flow.cancel();
        }
        QTRY_VERIFY(flow.done());
        QCOMPARE(flow.title(), title);
        QCOMPARE(first.at(0)->status(), TransferStatus::completed);
        QCOMPARE(flow.retryCount(), 2);
        QCOMPARE(flow.retryLabel(), u"Retry 2 Files"_s);

        QVERIFY(!write(u"b.bin"_s, QByteArray(250, 'B')).isEmpty());
        receiver.play(3, ScriptedReceiver::Next::Stall);
        QCOMPARE(flow.retry(), QString());
        QVERIFY(flow.sending());
        QCOMPARE(flow.retryCount(), 0);
        QTRY_VERIFY(flow.done());
        QCOMPARE(flow.title(), u"Transfer Complete"_s);
        QCOMPARE(receiver.lastBatchNames(), (QStringList {u"b.bin"_s, u"c.bin"_s}));
        QCOMPARE(receiver.lastBatch().fileSize(0), 250);
        QCOMPARE(flow.batch()->records().size(), 2);
        QCOMPARE(m_service->transfers().size(), 5);
        QCOMPARE(flow.retryCount(), 0);
        QCOMPARE(flow.retryLabel(), QString());
    }

    // A file gone since is left out, and said so; with none left, nothing goes and the retry is
    // no longer offered. One file reads "Retry File", as one file reads "Send File".
    void retryLeavesOutWhatIsGone()
    {
        ScriptedReceiver receiver;
        receiver.play(0, ScriptedReceiver::Next::Fail);
        SendFlow flow;
        flow.setTransferService(m_service.get());
        flow.setTarget(peerAt(quint16(receiver.port())));
        SendFileListModel files;
        const QString gone = write(u"gone.bin"_s, "soon gone");
        files.pickFiles({QUrl::fromLocalFile(gone)}, false);
        flow.send(&files);
        QTRY_VERIFY(flow.done());
        QCOMPARE(flow.retryLabel(), u"Retry File"_s);

        QVERIFY(QFile::remove(gone));
        QCOMPARE(flow.retry(), u"1 file is no longer there and was left out"_s);
        QVERIFY(!flow.sending());
        QCOMPARE(flow.retryCount(), 0);
        QCOMPARE(m_service->transfers().size(), 1);
    }

    // Another send's end (here a send started by someone else) leaves this flow sending.
    void onlyItsOwnBatchEndsIt()
    {
        QTcpServer silentPeer;
        QVERIFY(silentPeer.listen(QHostAddress::LocalHost));
        SendFlow flow;
        flow.setTransferService(m_service.get());
        flow.setTarget(peerAt(silentPeer.serverPort()));
        SendFileListModel files;
        fill(files);
        QSignalSpy finished(m_service.get(), &FileTransferService::sendFinished);
        m_service->sendFiles(peerAt(1), files.files());
        flow.send(&files);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(flow.sending());
        flow.cancel();
        QTRY_VERIFY(flow.done());
    }

    // A send started after this flow's leaves the flow's cancel to the flow's own batch.
    void cancelStopsOnlyItsOwnBatch()
    {
        QTcpServer flowPeer;
        QTcpServer otherPeer;
        QVERIFY(flowPeer.listen(QHostAddress::LocalHost));
        QVERIFY(otherPeer.listen(QHostAddress::LocalHost));
        SendFlow flow;
        flow.setTransferService(m_service.get());
        flow.setTarget(peerAt(flowPeer.serverPort()));
        SendFileListModel files;
        fill(files);
        flow.send(&files);
        m_service->sendFiles(peerAt(otherPeer.serverPort()), files.files());
        QTRY_VERIFY(flowPeer.hasPendingConnections() && otherPeer.hasPendingConnections());
        const QList<TransferItem *> other = m_service->transfers().mid(0, 3);

        flow.cancel();

        QTRY_VERIFY(flow.done());
        QCOMPARE(flow.title(), u"Cancelled by You"_s);
        for (const TransferItem *record : flow.batch()->records())
            QCOMPARE(record->status(), TransferStatus::cancelled);
        QVERIFY(m_service->isSending());
        for (const TransferItem *record : other)
            QVERIFY(!record->isFinal());
    }
};

QTEST_GUILESS_MAIN(TestSendFlow)
#include "tst_sendflow.moc"
