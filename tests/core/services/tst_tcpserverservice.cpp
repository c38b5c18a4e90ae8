#include "core/services/tcpserverservice.h"
#include "support/logcapture.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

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
};

QTEST_GUILESS_MAIN(TestTcpServerService)
#include "tst_tcpserverservice.moc"
