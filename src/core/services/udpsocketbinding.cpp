// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/udpsocketbinding.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Winsock must be started before the first native socket call. Qt starts it only when it makes
// its first socket of its own, which at program start comes after the discovery socket, so the
// process takes its own reference here, once, for its whole life (Winsock counts references).
void startWinsock()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    Q_UNUSED(started)
}
using NativeSocket = SOCKET;
const NativeSocket invalidSocket = INVALID_SOCKET;
int lastSocketError()
{
    return WSAGetLastError();
}
void closeSocket(NativeSocket socket)
{
    closesocket(socket);
}
#else
using NativeSocket = int;
const NativeSocket invalidSocket = -1;
int lastSocketError()
{
    return errno;
}
void closeSocket(NativeSocket socket)
{
    ::close(socket);
}
#endif

bool enable(NativeSocket socket, int option)
{
    const int on = 1;
    return ::setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char *>(&on), sizeof on)
        == 0;
}

bool configureAndBind(NativeSocket socket, quint16 port, bool reusePort)
{
    if (!enable(socket, SO_REUSEADDR) || !enable(socket, SO_BROADCAST))
        return false;
#ifdef SO_REUSEPORT
    if (reusePort && !enable(socket, SO_REUSEPORT))
        return false;
#else
    // Without port reuse the attempt behaves like the address-reuse-only bind.
    Q_UNUSED(reusePort)
#endif
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    return ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
}

} // namespace

std::unique_ptr<QUdpSocket> bindUdpSocket(quint16 port, bool reusePort, QString *error)
{
#ifdef Q_OS_WIN
    startWinsock();
#endif
#ifdef SOCK_CLOEXEC
    // Child processes must not inherit the discovery socket.
    const NativeSocket native = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
#else
    const NativeSocket native = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
#endif
    if (native == invalidSocket) {
        *error = qt_error_string(lastSocketError());
        return nullptr;
    }
    if (!configureAndBind(native, port, reusePort)) {
        *error = qt_error_string(lastSocketError());
        closeSocket(native);
        return nullptr;
    }
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->setSocketDescriptor(native, QAbstractSocket::BoundState)) {
        *error = socket->errorString();
        closeSocket(native);
        return nullptr;
    }
    return socket;
}
