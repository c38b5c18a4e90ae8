#include "logcapture.h"

namespace {
LogCapture *s_active = nullptr;
}

LogCapture::LogCapture()
{
    Q_ASSERT(!s_active);
    s_active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    s_active = nullptr;
}

QStringList LogCapture::lines() const
{
    return m_lines;
}

QStringList LogCapture::linesStartingWith(const QString &prefix) const
{
    QStringList matching;
    for (const QString &line : m_lines) {
        if (line.startsWith(prefix))
            matching << line;
    }
    return matching;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_active->m_lines << message;
    if (s_active->m_previous)
        s_active->m_previous(type, context, message);
}
