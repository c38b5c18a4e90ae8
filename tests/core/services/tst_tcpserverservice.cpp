// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/tcpserverservice.h"
#include "support/logcapture.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <memory>
#include <vector>

namespace {

#ifdef Q_OS_UNIX
// Milliseconds of processor time this process has used, user and system.
qint64 processorMsecs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}
#endif

} // namespace

class TestTcpServerService : public QObject
{
    Q_OBJECT

private:
    struct Accepted
    {
        std::unique_ptr<QTcpSocket> socket;
        QString peerIp;
    };

private Q_SLOTS:
    void listensOnTheTransferPortByDefault() { QCOMPARE(TransferProtocol::port, 45679); }

    void logsTheBoundPort()
    {
        LogCapture log;
        TcpServerService server;

        QVERIFY(server.start([](QTcpSocket *socket, const QString &) { delete socket; }, 0));

        QVERIFY(server.port() != 0);
        QCOMPARE(
            log.texts(QStringLiteral("[TcpServer]")),
            QStringList {QStringLiteral("[TcpServer] Listening on port %1").arg(server.port())});
    }

    void handsEachConnectionToTheHandler()
    {
        std::vector<Accepted> accepted;
        TcpServerService server;
        QVERIFY(server.start(
            [&](QTcpSocket *socket, const QString &peerIp) {
                accepted.push_back({std::unique_ptr<QTcpSocket>(socket), peerIp});
            },
            0));

        QTcpSocket first;
        QTcpSocket second;
        first.connectToHost(QHostAddress::LocalHost, server.port());
        second.connectToHost(QHostAddress::LocalHost, server.port());
        QTRY_COMPARE(accepted.size(), 2u);

        for (const Accepted &each : accepted) {
            QCOMPARE(each.peerIp, QStringLiteral("127.0.0.1"));
            QVERIFY(!each.socket->parent());
            QCOMPARE(each.socket->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
        }
        // Each accepted socket is its own live connection.
        first.write("one");
        second.write("two");
        QTRY_VERIFY(accepted[0].socket->bytesAvailable() == 3
                    && accepted[1].socket->bytesAvailable() == 3);
        QSet<QByteArray> received {accepted[0].socket->readAll(), accepted[1].socket->readAll()};
        QCOMPARE(received, (QSet<QByteArray> {"one", "two"}));
    }

    void reportsABindFailure()
    {
        TcpServerService holder;
        QVERIFY(holder.start([](QTcpSocket *socket, const QString &) { delete socket; }, 0));
        LogCapture log;
        TcpServerService second;

        QVERIFY(!second.start([](QTcpSocket *socket, const QString &) { delete socket; },
                              holder.port()));

        QVERIFY(!second.errorString().isEmpty());
        QCOMPARE(second.port(), 0);
        QVERIFY(log.texts(QStringLiteral("[TcpServer]")).isEmpty());
    }

    // With no descriptor left for a new connection, the listener waits instead of trying
    // again at once, and serves the waiting connections once descriptors are free again.
    void waitsWhileDescriptorsRunOut()
    {
#ifndef Q_OS_UNIX
        QSKIP("The descriptor limit is lowered with setrlimit, which only Unix has.");
#else
        constexpr int clientCount = 8;
        std::vector<Accepted> accepted;
        TcpServerService server;
        QVERIFY(server.start(
            [&](QTcpSocket *socket, const QString &peerIp) {
                accepted.push_back({std::unique_ptr<QTcpSocket>(socket), peerIp});
            },
            0));
        // A first connection served as usual: afterwards the listener has met "no connection
        // waiting" once, which Qt keeps as the reason of every later failed accept.
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QHostAddress::LocalHost, server.port());
        QTRY_COMPARE(accepted.size(), 1u);
        for (int index = 1; index < clientCount; ++index) {
            clients.push_back(std::make_unique<QTcpSocket>());
            clients.back()->connectToHost(QHostAddress::LocalHost, server.port());
            QVERIFY(clients.back()->waitForConnected(5000));
        }

        // At most two of the waiting connections find a descriptor, the others none.
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit original {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &original), 0);
        rlimit lowered = original;
        lowered.rlim_cur = rlim_t(lowestFree) + 2;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &original); });

        // Out of descriptors, the listener tries again only after a pause each time: a few
        // tries in this wait, not a busy loop of thousands.
        QElapsedTimer elapsed;
        elapsed.start();
        const qint64 processorBefore = processorMsecs();
        QTest::qWait(500);
        const qint64 processorUsed = processorMsecs() - processorBefore;
        QVERIFY2(processorUsed * 4 < elapsed.elapsed(),
                 qPrintable(QStringLiteral("%1 ms of processor time in %2 ms")
                                .arg(processorUsed)
                                .arg(elapsed.elapsed())));
        QVERIFY2(server.acceptPauses() >= 1 && server.acceptPauses() <= 5,
                 qPrintable(QString::number(server.acceptPauses())));
        QVERIFY(accepted.size() <= 3u);

        restore.dismiss();
        setrlimit(RLIMIT_NOFILE, &original);
        QTRY_COMPARE(accepted.size(), size_t(clientCount));
#endif
    }
};

QTEST_GUILESS_MAIN(TestTcpServerService)
#include "tst_tcpserverservice.moc"
