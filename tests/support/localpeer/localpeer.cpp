// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Another user's program at the window's local socket, for the hand-over tests, which run it
// under another user id (setpriv). Two modes:
//
//   local_peer listen PATH       listens at PATH, a socket anyone may open, as a window would:
//                                prints "listening" once it does, then "took <bytes>" for what
//                                each connection sends, and answers it as a window that took
//                                the files does, with the byte 1.
//   local_peer send PATH FILE    hands FILE to the window at PATH as a later start does, and
//                                prints "answered" when the window takes it, "refused" when it
//                                closes the connection without its answer.

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

int listen(const QString &path)
{
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    if (!server.listen(path)) {
        std::fprintf(stderr, "local_peer: cannot listen on %s: %s\n", qPrintable(path),
                     qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] {
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                say("took " + socket->readAll());
                socket->putChar('\x01');
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    say("listening");
    return QCoreApplication::exec();
}

int send(const QString &path, const QString &file)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(10000)) {
        std::fprintf(stderr, "local_peer: cannot connect to %s: %s\n", qPrintable(path),
                     qPrintable(socket.errorString()));
        return 1;
    }
    const QByteArray payload = file.toUtf8() + '\0';
    QByteArray message(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    socket.write(message + payload);
    socket.waitForBytesWritten(10000);
    char answer = 0;
    const bool taken = socket.waitForReadyRead(10000) && socket.getChar(&answer) && answer == 1;
    say(taken ? "answered" : "refused");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("listen"))
        return listen(arguments.at(2));
    if (arguments.size() == 4 && arguments.at(1) == QStringLiteral("send"))
        return send(arguments.at(2), arguments.at(3));
    std::fputs("usage: local_peer listen PATH | local_peer send PATH FILE\n", stderr);
    return 2;
}
