#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Collects every debug-log line while it lives (and still passes them on to the previous
// handler), so that a test can check the exact lines a component logs.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    // The lines that begin with the prefix.
    QStringList linesStartingWith(const QString &prefix) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
