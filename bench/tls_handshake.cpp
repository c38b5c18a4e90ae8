// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One TLS handshake on loopback, both ends as the program makes them: from the sender's connect
// until the receiving listener hands over the connection, its first byte probed, both
// certificates presented and checked. Prints the median of several handshakes after a
// warm-up. Loopback only; no discovery.
//
// Usage: tls_handshake [runs]
#include "core/services/deviceidentity.h"
#include "core/services/tcpserverservice.h"
#include "core/services/transfertls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {

DeviceIdentity identityIn(const QString &folder)
{
    QString error;
    std::optional<DeviceIdentity> identity = DeviceIdentity::loadOrCreate(folder, &error);
    if (!identity)
        qFatal("tls_handshake: no identity: %s", qPrintable(error));
    return *identity;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? args.at(1).toInt() : 51;

    QTemporaryDir dir;
    const TransferTls receiverTls(identityIn(dir.filePath(QStringLiteral("receiver"))));
    const TransferTls senderTls(identityIn(dir.filePath(QStringLiteral("sender"))));
    TcpServerService server;
    server.setTls(&receiverTls, 15s);
    QEventLoop loop;
    std::unique_ptr<QTcpSocket> handedOver;
    if (!server.start(
            [&](QTcpSocket *socket, const QString &) {
                handedOver.reset(socket);
                loop.quit();
            },
            0))
        qFatal("tls_handshake: cannot listen: %s", qPrintable(server.errorString()));

    QList<double> times;
    for (int i = 0; i <= runs; ++i) {
        std::unique_ptr<QSslSocket> client(
            senderTls.clientSocket(receiverTls.fingerprint(), nullptr));
        QElapsedTimer timer;
        timer.start();
        client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.port());
        loop.exec();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (TransferTls::peerFingerprint(*handedOver) != senderTls.fingerprint())
            qFatal("tls_handshake: the receiver did not get the sender's certificate");
        handedOver.reset();
        // The first handshake loads what OpenSSL loads once per process.
        if (i > 0)
            times.append(ms);
    }
    std::sort(times.begin(), times.end());
    QTextStream(stdout) << "tls_handshake: median "
                        << QString::number(times.at(times.size() / 2), 'f', 2) << " ms over "
                        << runs << " handshakes (min " << QString::number(times.first(), 'f', 2)
                        << " ms, max " << QString::number(times.last(), 'f', 2) << " ms)\n";
    return 0;
}
