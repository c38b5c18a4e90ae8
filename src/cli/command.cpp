#include "cli/command.h"

#include <QTimer>

Command::Command(const CliOptions &options, Startup *startup, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_startup(startup)
{ }

void Command::finishLater(int exitCode)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    QTimer::singleShot(0, this, [this, exitCode] { Q_EMIT finished(exitCode); });
}
