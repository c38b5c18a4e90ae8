// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/peeruser.h"

#include <QByteArray>
#include <QLocalSocket>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

#ifdef Q_OS_WIN

// The security identifier of the user a process runs as; empty when it cannot be read.
QByteArray userOf(HANDLE process)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(qsizetype(size), Qt::Uninitialized);
    QByteArray sid;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<const TOKEN_USER *>(buffer.constData())->User.Sid;
        sid = QByteArray(static_cast<const char *>(user), qsizetype(::GetLengthSid(user)));
    }
    ::CloseHandle(token);
    return sid;
}

std::optional<QString> foreignPipeUser(HANDLE pipe)
{
    ULONG client = 0;
    ULONG server = 0;
    if (!::GetNamedPipeClientProcessId(pipe, &client)
        || !::GetNamedPipeServerProcessId(pipe, &server)) {
        return QStringLiteral("a program whose user cannot be told (error %1)")
            .arg(::GetLastError());
    }
    // Either end may ask: the peer is the end that is not this process.
    const ULONG peer = server == ::GetCurrentProcessId() ? client : server;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, peer);
    if (!process) {
        return QStringLiteral("process %1, whose user cannot be told (error %2)")
            .arg(peer)
            .arg(::GetLastError());
    }
    const QByteArray theirs = userOf(process);
    ::CloseHandle(process);
    // Two identifiers name the same user exactly when their bytes are the same.
    if (!theirs.isEmpty() && theirs == userOf(::GetCurrentProcess()))
        return std::nullopt;
    return QStringLiteral("the user of process %1, another than this one").arg(peer);
}

#else

std::optional<QString> foreignSocketUser(int descriptor)
{
#ifdef Q_OS_LINUX
    ucred credentials {};
    socklen_t length = sizeof credentials;
    const bool told = ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0;
    const uid_t peer = credentials.uid;
#else
    uid_t peer = 0;
    gid_t group = 0;
    const bool told = ::getpeereid(descriptor, &peer, &group) == 0;
#endif
    if (!told) {
        return QStringLiteral("a program whose user cannot be told (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (peer == ::geteuid())
        return std::nullopt;
    return QStringLiteral("user %1").arg(peer);
}

#endif

} // namespace

std::optional<QString> PeerUser::foreignUser(const QLocalSocket &socket)
{
#ifdef Q_OS_WIN
    return foreignPipeUser(reinterpret_cast<HANDLE>(socket.socketDescriptor()));
#else
    return foreignSocketUser(int(socket.socketDescriptor()));
#endif
}
