// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/logcapture.h"

LogCapture *LogCapture::s_current = nullptr;

LogCapture::LogCapture()
{
    Q_ASSERT(!s_current);
    s_current = this;
    m_clock.start();
    // Installed last, because handle() needs s_current and the running clock as soon as a message
    // arrives.
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

QStringList LogCapture::texts(const QString &prefix) const
{
    QStringList result;
    for (const Line &line : m_lines) {
        if (line.text.startsWith(prefix))
            result.append(line.text);
    }
    return result;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_current->m_lines.append(
        {message, s_current->m_clock.elapsed(), QString::fromLatin1(context.category)});
    if (s_current->m_previous)
        s_current->m_previous(type, context, message);
}
