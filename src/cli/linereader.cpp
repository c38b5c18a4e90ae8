// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/linereader.h"

#include <QSocketNotifier>
#include <QTimer>

#include <termios.h>
#include <unistd.h>

LineReader::LineReader(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
{
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, &LineReader::_onReadable);
}

void LineReader::requestLine()
{
    m_wanted = true;
    // Delivered from the loop even when buffered, so the caller never re-enters itself.
    QTimer::singleShot(0, this, [this] {
        // Two requests made before the loop runs share one answer, as delivery clears m_wanted.
        if (m_wanted && !_deliver()) {
            m_notifier->setEnabled(true);
        }
    });
}

void LineReader::discardTyped()
{
    if (::isatty(m_fd) == 1) {
        ::tcflush(m_fd, TCIFLUSH);
        m_buffer.clear();
    }
}

void LineReader::_onReadable()
{
    char chunk[4096];
    const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
    if (count > 0) {
        m_buffer.append(chunk, count);
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        m_atEnd = true;
    }
    if (_deliver()) {
        m_notifier->setEnabled(false);
    }
}

bool LineReader::_deliver()
{
    const qsizetype newline = m_buffer.indexOf('\n');
    if (newline >= 0) {
        const QString line = QString::fromUtf8(m_buffer.left(newline));
        // Buffer and flag are settled before the emit, so a slot may call requestLine() at once.
        // From "ab\ncd", "ab" goes out and "cd" waits.
        m_buffer.remove(0, newline + 1);
        m_wanted = false;
        Q_EMIT lineRead(line);
        return true;
    }
    if (m_atEnd) {
        m_wanted = false;
        // A last line without its line break still counts as a line.
        if (!m_buffer.isEmpty()) {
            const QString line = QString::fromUtf8(m_buffer);
            m_buffer.clear();
            Q_EMIT lineRead(line);
        } else {
            Q_EMIT endOfInput();
        }
        return true;
    }
    return false;
}
