// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/clioptions.h"

#include <QObject>

class DeviceInfo;
class Startup;

// One command of the program, run on the services that Startup made. It reports its end
// once, with the exit code.
class Command : public QObject
{
    Q_OBJECT

public:
    Command(const CliOptions &options, Startup *startup, QObject *parent = nullptr);

    // Once the services have started, with this device's record.
    virtual void run(const DeviceInfo &self) = 0;
    // SIGINT or SIGTERM; may come before run().
    virtual void interrupt(int signalNumber) = 0;

    // The exit code a shell expects of a program that a signal stopped: 130 for SIGINT, 143
    // for SIGTERM.
    static int signalExitCode(int signalNumber) { return 128 + signalNumber; }

Q_SIGNALS:
    void finished(int exitCode);

protected:
    // Reports the end from the event loop, after whatever the current call still has to do.
    void finishLater(int exitCode);
    // A note for the person on standard error, one line; nothing with --quiet.
    void say(const QString &line) const;

    CliOptions m_options;
    Startup *m_startup;

private:
    bool m_finished = false;
};
