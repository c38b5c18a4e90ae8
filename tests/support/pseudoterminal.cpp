// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pseudoterminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
    : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
{
    if (m_master >= 0 && (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)) {
        ::close(m_master);
        m_master = -1;
    }
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_master >= 0)
        ::close(m_master);
}

bool PseudoTerminal::setSize(unsigned short rows, unsigned short columns) const
{
    winsize size = {};
    size.ws_row = rows;
    size.ws_col = columns;
    return ::ioctl(m_master, TIOCSWINSZ, &size) == 0;
}

QStringList PseudoTerminal::errorWrapper() const
{
    return {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral(R"(exec "$@" 2> "$0")"),
            QString::fromLocal8Bit(::ptsname(m_master))};
}

const QByteArray &PseudoTerminal::shown()
{
    char chunk[4096];
    for (ssize_t count; (count = ::read(m_master, chunk, sizeof chunk)) > 0;)
        m_shown.append(chunk, count);
    return m_shown;
}

bool PseudoTerminal::type(const QByteArray &keys) const
{
    return ::write(m_master, keys.constData(), size_t(keys.size())) == keys.size();
}
