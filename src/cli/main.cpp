// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/commandline.h"
#include "cli/devicescommand.h"
#include "cli/peerscommand.h"
#include "cli/receivecommand.h"
#include "cli/sendcommand.h"
#include "cli/signalwatcher.h"
#include "core/startup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace {

std::unique_ptr<Command> makeCommand(const CliOptions &options, Startup *startup)
{
    switch (options.command) {
    case CliOptions::Command::Send:
        return std::make_unique<SendCommand>(options, startup);
    case CliOptions::Command::Receive:
        return std::make_unique<ReceiveCommand>(options, startup);
    case CliOptions::Command::Peers:
        return std::make_unique<PeersCommand>(options, startup);
    case CliOptions::Command::Devices:
        return std::make_unique<DevicesCommand>(options, startup);
    }
    Q_UNREACHABLE();
}

// Test aids, each a positive whole number of milliseconds: PEBBLECAST_TIMEOUT_MS replaces the
// waits that end a stalled transfer (the sender's wait for the decision and for progress while
// the data goes out, the receiver's wait for data), so that a test of a dead link or a silent
// peer does not sit through the real minute; PEBBLECAST_BEACON_WAIT_MS replaces how long a send
// listens for the receiver's beacon, for tests whose receivers cannot be heard. Any other
// value, or one longer than a timer holds, is ignored with a warning.
std::optional<std::chrono::milliseconds> testDuration(const char *variable)
{
    const QByteArray text = qgetenv(variable);
    if (text.isNull())
        return std::nullopt;
    bool ok = !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
    const qint64 milliseconds = ok ? text.toLongLong(&ok) : 0;
    if (!ok || milliseconds <= 0 || milliseconds > std::numeric_limits<int>::max()) {
        std::fprintf(stderr,
                     "pebblecast: ignoring %s=%s: not a positive whole number of milliseconds\n",
                     variable, text.constData());
        return std::nullopt;
    }
    return std::chrono::milliseconds(milliseconds);
}

// Only receive listens on a known port; peers takes any free one, so that it runs next to a
// receiving copy on the same machine.
TransferServiceLimits limitsFor(const CliOptions &options)
{
    TransferServiceLimits limits;
    limits.port = options.command == CliOptions::Command::Receive ? options.port : 0;
    if (const std::optional<std::chrono::milliseconds> timeout =
            testDuration("PEBBLECAST_TIMEOUT_MS")) {
        limits.send.decision = *timeout;
        limits.receive.dataStall = *timeout;
    }
    return limits;
}

// Without TZ, glibc looks at /etc/localtime again at every local-time conversion, and every
// transferred file takes a few (start, end, history). A TZ naming that same file makes it read
// once; the zone is the same as without it.
void settleTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
    }
}

// The core's log lines, its warnings too, are for finding faults, not for every run: without
// -v the program prints only its own messages, which say what went wrong in the person's words.
// That holds for every category the core logs in, Qt's own as well. QT_LOGGING_RULES in the
// environment still overrides this. The lines carry their own "[Area]" tag, so the category's
// name is not printed before them.
void quietenLog(bool verbose)
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    if (!verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
}

} // namespace

int main(int argc, char *argv[])
{
    settleTimeZone();
    QCoreApplication app(argc, argv);
    CommandLine::Result parsed = CommandLine::parse(QCoreApplication::arguments());
    if (const std::optional<std::chrono::milliseconds> wait =
            testDuration("PEBBLECAST_BEACON_WAIT_MS")) {
        parsed.options.beaconWait = *wait;
    }
    switch (parsed.outcome) {
    case CommandLine::Outcome::Help:
        std::fputs(parsed.text.toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Outcome::UsageError:
        std::fprintf(stderr, "pebblecast: %s\nRun 'pebblecast --help' for usage.\n",
                     qPrintable(parsed.text));
        return 2;
    case CommandLine::Outcome::Run:
        break;
    }

    quietenLog(parsed.options.verbose);
    Startup startup;
    startup.setNameOverride(parsed.options.name);
    startup.setTransferLimits(limitsFor(parsed.options));
    // A send neither announces itself nor accepts batches, nor does the list of devices.
    startup.setListening(parsed.options.command == CliOptions::Command::Receive
                         || parsed.options.command == CliOptions::Command::Peers);
    // Only --plain makes the command line send and receive in the clear: the window's
    // setting would silently undo a --fingerprint.
    startup.setEncryption(!parsed.options.plain);
    const std::unique_ptr<Command> command = makeCommand(parsed.options, &startup);
    SignalWatcher signalWatcher;

    QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, command.get(),
                     &Command::interrupt);
    QObject::connect(&startup, &Startup::initDone, command.get(), &Command::run);
    QObject::connect(&startup, &Startup::initFailed, &app, [](const QString &reason) {
        std::fprintf(stderr, "pebblecast: %s\n", qPrintable(reason));
        QCoreApplication::exit(1);
    });
    QObject::connect(command.get(), &Command::finished, &app, &QCoreApplication::exit);
    QTimer::singleShot(0, &startup, &Startup::doInit);
    return app.exec();
}
