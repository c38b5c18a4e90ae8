// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transportprobe.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <cerrno>
#include <sys/socket.h>
#endif

namespace {

enum class Peeked {
    Byte,
    // Nothing yet: a wake-up without data.
    Nothing,
    // The connection ended or failed.
    Ended,
};

Peeked peekFirstByte(qintptr descriptor, char *byte)
{
#ifdef Q_OS_WIN
    const int got = ::recv(SOCKET(descriptor), byte, 1, MSG_PEEK);
    if (got == SOCKET_ERROR)
        return WSAGetLastError() == WSAEWOULDBLOCK ? Peeked::Nothing : Peeked::Ended;
#else
    const ssize_t got = ::recv(int(descriptor), byte, 1, MSG_PEEK);
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Peeked::Nothing
                                                                         : Peeked::Ended;
#endif
    return got == 1 ? Peeked::Byte : Peeked::Ended;
}

} // namespace

TransportProbe::TransportProbe(qintptr descriptor, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent)
    , m_notifier(descriptor, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &TransportProbe::_onReadable);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { _decide(Transport::Silent); });
    m_timer.start(limit);
}

TransportProbe::Transport TransportProbe::transportOf(char firstByte)
{
    return firstByte == tlsHandshakeByte ? Transport::Tls : Transport::Plain;
}

void TransportProbe::_onReadable()
{
    char byte = 0;
    switch (peekFirstByte(m_notifier.socket(), &byte)) {
    case Peeked::Byte:
        _decide(transportOf(byte));
        return;
    case Peeked::Nothing:
        return;
    case Peeked::Ended:
        _decide(Transport::Plain);
        return;
    }
}

// The notifier lets go of the descriptor first: the socket that takes it next watches it.
void TransportProbe::_decide(Transport transport)
{
    m_notifier.setEnabled(false);
    m_timer.stop();
    Q_EMIT decided(transport);
}
