// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The first bytes of a connection to a receiver that takes both TLS and plain batches, sent
// over a real loopback connection, after which the sender closes. Whatever they are, nothing of
// them is taken before the receiver has chosen how to read them: a connection that does not
// begin a TLS handshake is handed over with every byte still to be read, and one that does is
// handed over only after a whole handshake with a client certificate, which no input of a
// single flight without answers can make.

#include "core/services/deviceidentity.h"
#include "core/services/tcpserverservice.h"
#include "core/services/transfertls.h"
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <memory>

using FuzzSupport::check;

namespace {

// The listener under test, made once: a key pair is made in a folder of its own.
struct Receiver
{
    QTemporaryDir folder;
    std::optional<TransferTls> tls;
    TcpServerService server;
    std::unique_ptr<QTcpSocket> handedOver;
    QByteArray read;
    bool ended = false;

    Receiver()
    {
        QString error;
        tls.emplace(*DeviceIdentity::loadOrCreate(folder.path(), &error));
        server.setTls(&*tls, std::chrono::seconds(2));
        server.start(
            [this](QTcpSocket *socket, const QString &) {
                handedOver.reset(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { read += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    read += socket->readAll();
                    ended = true;
                });
                read += socket->readAll();
                ended = socket->state() != QAbstractSocket::ConnectedState;
            },
            0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::quietQt();
    FuzzSupport::ensureApplication();
    static Receiver receiver;
    receiver.handedOver.reset();
    receiver.read.clear();
    receiver.ended = false;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, receiver.server.port());
    check(client.waitForConnected(2000));
    client.write(input);
    check(client.waitForBytesWritten(2000) || input.isEmpty());
    // Half closed: the receiver reads the end of the input at once and need not wait for more.
    ::shutdown(int(client.socketDescriptor()), SHUT_WR);
    // A plain connection is handed over and read to its end; a refused handshake closes the
    // connection.
    const QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired() && !(receiver.handedOver && receiver.ended)
           && client.state() == QAbstractSocket::ConnectedState)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    if (!input.isEmpty() && input.front() == '\x16') {
        check(!receiver.handedOver);
    } else {
        check(receiver.handedOver != nullptr);
        check(receiver.read == input);
    }
    return 0;
}
