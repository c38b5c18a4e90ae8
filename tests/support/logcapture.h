// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QtGlobal>

// Records every log line written while it lives (and still prints it), with the time it came and
// its category, so that a test can check what the program logged, in which order and how far
// apart.
class LogCapture
{
public:
    struct Line
    {
        QString text;
        qint64 elapsedMs = 0;
        QString category = {};
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Line> lines() const { return m_lines; }
    // The texts of the lines that begin with prefix, in order.
    QStringList texts(const QString &prefix = {}) const;
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    static LogCapture *s_current;
    QtMessageHandler m_previous = nullptr;
    QElapsedTimer m_clock;
    QList<Line> m_lines;
};
