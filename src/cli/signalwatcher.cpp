// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/signalwatcher.h"

#include "cli/command.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int s_pipe[2] = {-1, -1};
// Set by a signal, cleared once the event loop has handled it.
volatile std::sig_atomic_t s_unhandled = 0;

void onSignal(int signalNumber)
{
    // The loop has not yet taken up the signal before this one: it is held up by a wait that no
    // signal ends, such as a write to a terminal whose output is stopped, and only ending the
    // program here stops it.
    if (s_unhandled != 0)
        ::_exit(Command::signalExitCode(signalNumber));
    s_unhandled = 1;
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

void installHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

SignalWatcher::SignalWatcher(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pipe) != 0) {
        qFatal("Could not create the signal pipe");
    }
    ::fcntl(s_pipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::_onReadable);
    // Installed last, once the handler has a socket to write to.
    installHandler(SIGINT, onSignal);
    installHandler(SIGTERM, onSignal);
}

SignalWatcher::~SignalWatcher()
{
    // Restored before the sockets close, so the handler cannot write to a closed descriptor.
    installHandler(SIGINT, SIG_DFL);
    installHandler(SIGTERM, SIG_DFL);
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void SignalWatcher::_onReadable()
{
    char byte = 0;
    if (::read(s_pipe[0], &byte, 1) == 1) {
        Q_EMIT terminationRequested(byte);
    }
    s_unhandled = 0;
}
