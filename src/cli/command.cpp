// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/command.h"

#include <QTimer>

#include <cstdio>

Command::Command(const CliOptions &options, Startup *startup, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_startup(startup)
{ }

void Command::say(const QString &line) const
{
    if (!m_options.quiet) {
        std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
    }
}

void Command::finishLater(int exitCode)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    QTimer::singleShot(0, this, [this, exitCode] { Q_EMIT finished(exitCode); });
}
