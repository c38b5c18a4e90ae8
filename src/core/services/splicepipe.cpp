// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/splicepipe.h"

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A larger pipe moves more per pair of calls; the system may refuse it and keep its default.
constexpr int wantedCapacity = 1024 * 1024;

} // namespace

SplicePipe::SplicePipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    m_read = ends[0];
    m_write = ends[1];
    ::fcntl(m_write, F_SETPIPE_SZ, wantedCapacity);
    m_capacity = qMax(::fcntl(m_write, F_GETPIPE_SZ), 4096);
}

SplicePipe::~SplicePipe()
{
    if (isValid()) {
        ::close(m_read);
        ::close(m_write);
    }
}

SplicePipe::Moved SplicePipe::move(qintptr socket, int file, qint64 maxBytes)
{
    ssize_t taken;
    do
        taken = ::splice(int(socket), nullptr, m_write, nullptr, size_t(qMin(maxBytes, m_capacity)),
                         SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
    while (taken < 0 && errno == EINTR);
    if (taken < 0)
        return {0, errno, false};
    // The pipe was empty and holds only what was just taken; a file write blocks until done.
    for (ssize_t left = taken; left > 0;) {
        const ssize_t written =
            ::splice(m_read, nullptr, file, nullptr, size_t(left), SPLICE_F_MOVE);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return {taken - left, written < 0 ? errno : EIO, true};
        left -= written;
    }
    return {taken, 0, false};
}

#else

SplicePipe::SplicePipe() = default;
SplicePipe::~SplicePipe() = default;

SplicePipe::Moved SplicePipe::move(qintptr, int, qint64)
{
    return {0, 0, true};
}

#endif
