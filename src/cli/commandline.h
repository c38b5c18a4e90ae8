// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/clioptions.h"

#include <QString>
#include <QStringList>

// Turns the program's arguments into CliOptions, a help text, or a usage error.
class CommandLine
{
public:
    enum class Outcome {
        Run,
        Help,
        UsageError,
    };

    struct Result
    {
        Outcome outcome = Outcome::UsageError;
        CliOptions options;
        // The help text for Help, the error message for UsageError.
        QString text;
    };

    // arguments as QCoreApplication::arguments() gives them, the program first.
    static Result parse(const QStringList &arguments);
    static QString generalHelp();

private:
    static Result parseSend(const QStringList &arguments);
    static Result parseReceive(const QStringList &arguments);
    static Result parsePeers(const QStringList &arguments);
    static Result parseDevices(const QStringList &arguments);
};
