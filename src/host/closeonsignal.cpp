// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/closeonsignal.h"

#include <QSocketNotifier>
#include <QWindow>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int closingSignals[] = {SIGTERM, SIGINT, SIGHUP};
}

CloseOnSignal::CloseOnSignal(QWindow *window)
    : QObject(window)
    , m_window(window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(s_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseOnSignal::closeWindow);
    // The handlers go in last, when the socket pair they write to already exists.
    struct sigaction action = {};
    action.sa_handler = &CloseOnSignal::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : closingSignals)
        ::sigaction(signal, &action, nullptr);
}

CloseOnSignal::~CloseOnSignal()
{
    if (!m_notifier)
        return;
    // Default handling returns before the descriptors close, so a late signal cannot write to a
    // closed or reused one.
    for (int signal : closingSignals)
        std::signal(signal, SIG_DFL);
    ::close(s_fds[0]);
    ::close(s_fds[1]);
}

void CloseOnSignal::handle(int)
{
    const char byte = 1;
    // write() is async-signal-safe; closing the window from here would not be.
    [[maybe_unused]] auto written = ::write(s_fds[0], &byte, 1);
}

void CloseOnSignal::closeWindow()
{
    char byte;
    [[maybe_unused]] auto read = ::read(s_fds[1], &byte, 1);
    m_window->close();
}
