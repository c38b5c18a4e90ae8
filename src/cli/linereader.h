// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// Reads standard input one line at a time without blocking the event loop: a line is read
// only when asked for, and lines that arrived early wait in the buffer for their question.
class LineReader : public QObject
{
    Q_OBJECT

public:
    explicit LineReader(int fd, QObject *parent = nullptr);

    // Emits lineRead or endOfInput once, later, from the event loop.
    void requestLine();
    // On a terminal, forgets what was typed before now, so that keys pressed while nothing was
    // asked do not answer the next question. Input from a pipe or a file is kept: a script
    // may write its answers ahead.
    void discardTyped();

Q_SIGNALS:
    void lineRead(const QString &line);
    void endOfInput();

private:
    void _onReadable();
    // Answers the pending request from the buffer if it can; true when answered.
    bool _deliver();

    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
    bool m_atEnd = false;
    bool m_wanted = false;
};
