// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/zerocopy.h"

#include <QSslSocket>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <sys/sendfile.h>
#endif

namespace ZeroCopy {

bool isEnabled()
{
#ifdef Q_OS_LINUX
    return qEnvironmentVariableIntValue("PEBBLECAST_PORTABLE_IO") != 1;
#else
    return false;
#endif
}

bool isEnabledFor(const QAbstractSocket &socket)
{
    return isEnabled() && !qobject_cast<const QSslSocket *>(&socket);
}

#ifdef Q_OS_LINUX

namespace {

// sendfile has no MSG_NOSIGNAL: SIGPIPE is held back on this thread while it runs, and one
// it raised is taken off again before it is let through, so a peer that closes never ends the
// program.
class SigpipeHeld
{
public:
    SigpipeHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }

    ~SigpipeHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

    // Takes off the SIGPIPE raised meanwhile, unless one was pending before from elsewhere.
    void takeRaised()
    {
        const timespec none {};
        if (!m_wasPending)
            sigtimedwait(&m_pipe, nullptr, &none);
    }

    Q_DISABLE_COPY_MOVE(SigpipeHeld)

private:
    sigset_t m_pipe {};
    sigset_t m_previous {};
    bool m_wasPending = false;
};

} // namespace

qint64 sendFile(qintptr socket, int file, qint64 count, int *error)
{
    SigpipeHeld held;
    for (;;) {
        const ssize_t sent = ::sendfile(int(socket), file, nullptr, size_t(count));
        if (sent >= 0)
            return sent;
        if (errno == EINTR)
            continue;
        *error = errno;
        if (*error == EPIPE)
            held.takeRaised();
        return -1;
    }
}

bool isFileError(int error)
{
    switch (error) {
    case EIO:
    case EINVAL:
    case ENOMEM:
    case EOVERFLOW:
    case ESPIPE:
    case EBADF:
        return true;
    default:
        return false;
    }
}

#else

qint64 sendFile(qintptr, int, qint64, int *error)
{
    *error = ENOSYS;
    return -1;
}

bool isFileError(int)
{
    return true;
}

#endif

} // namespace ZeroCopy
