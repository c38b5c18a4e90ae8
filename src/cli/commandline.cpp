// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/commandline.h"

#include "core/utils/fingerprint.h"
#include "core/utils/portnumber.h"
#include "core/version.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString version = QStringLiteral(PEBBLECAST_VERSION);

using Result = CommandLine::Result;
using Outcome = CommandLine::Outcome;

// The options in this result are only defaults, so the outcome has to be looked at before they are
// used.
Result usageError(const QString &message)
{
    return {Outcome::UsageError, {}, message};
}

// Qt's generated help begins with the program path as it was started; the first line is
// replaced by the command's own usage line.
Result help(const QCommandLineParser &parser, const QString &usageLine)
{
    // mid() keeps the line break it starts at, and the usage line gets one of its own, so an empty
    // line separates it from the description.
    const QString generated = parser.helpText();
    return {Outcome::Help,
            {},
            usageLine + QLatin1Char('\n') + generated.mid(generated.indexOf(QLatin1Char('\n')))};
}

// Digits and dots only, and not four numbers of 0 to 255: a mistyped address rather than a
// host name.
bool isBrokenIpv4(const QString &text)
{
    // Static, so the two patterns are built on the first call and reused.
    static const QRegularExpression digitsAndDots(QStringLiteral(R"(^[\d.]+$)"));
    static const QRegularExpression octets(
        QStringLiteral(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)"));
    // A name such as nas.local leaves here as not broken. So does an empty text, which parseSend()
    // refuses by itself.
    if (!digitsAndDots.match(text).hasMatch()) {
        return false;
    }
    const QRegularExpressionMatch match = octets.match(text);
    // 1.2.3 has too few parts and 1.2.3.4567 a part that is too long; neither fits the pattern.
    if (!match.hasMatch()) {
        return true;
    }
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255) {
            return true;
        }
    }
    return false;
}

// parseCommand() adds this object and readVerbosity() asks for the same one, so the names are
// spelt in one place for all commands.
const QCommandLineOption verboseOption({QStringLiteral("v"), QStringLiteral("verbose")},
                                       QStringLiteral("Also print the internal log lines."));
const QCommandLineOption quietOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                     QStringLiteral("Print errors only."));

// Reads -v and -q into options; false when both were given.
bool readVerbosity(const QCommandLineParser &parser, CliOptions &options)
{
    // Both fields are written even when the pair is refused; the callers then return an error
    // instead of these options.
    options.verbose = parser.isSet(verboseOption);
    options.quiet = parser.isSet(quietOption);
    return !(options.verbose && options.quiet);
}

// Qt names an unknown option without its dashes ("Unknown option 'bogus'"); the person looks
// for what they typed, "--bogus" or "-b".
QString unknownOptionError(const QString &name, const QStringList &arguments)
{
    const QString longForm = QStringLiteral("--") + name;
    // For --bogus=1 Qt reports the name bogus, so the form with a value has to match as well. The
    // equals sign keeps --bogus2 from passing for it.
    const bool typedLong = std::any_of(arguments.cbegin(), arguments.cend(), [&](const QString &a) {
        return a == longForm || a.startsWith(longForm + QLatin1Char('='));
    });
    // Qt reads -xyz as the bundled options x, y and z. An unknown x is then shown as -x, since no
    // argument is --x or begins with --x=.
    return QStringLiteral("Unknown option '%1'")
        .arg(typedLong ? longForm : QStringLiteral("-") + name);
}

// Parses the arguments after the command word; false with the message in error on failure.
bool parseCommand(QCommandLineParser &parser, const QStringList &arguments, QString &error)
{
    // Qt's own help option would also offer --help-all with Qt's internal options.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help.")));
    parser.addOption(verboseOption);
    parser.addOption(quietOption);
    // Qt skips the first entry as the program name, so one is put in front after mid(2) has
    // dropped the real one and the command word: send --to nas a.jpg is parsed as --to nas a.jpg.
    // parse() returns failures, where process() would end the program.
    if (!parser.parse(QStringList {QStringLiteral("pebblecast")} + arguments.mid(2))) {
        // Only the first unknown option is reported. With none, the failure is of another kind,
        // such as an option without its value, and Qt's own text serves.
        const QStringList unknown = parser.unknownOptionNames();
        error = unknown.isEmpty() ? parser.errorText()
                                  : unknownOptionError(unknown.first(), arguments.mid(2));
        return false;
    }
    return true;
}

// The last argument, NAME, is what makes the option take a value; the switches above have none.
const QCommandLineOption
    nameOption(QStringLiteral("name"),
               QStringLiteral("Device name to use instead of the settings' one."),
               QStringLiteral("NAME"));

// Reads --name into options; false when it was given empty.
bool readName(const QCommandLineParser &parser, CliOptions &options)
{
    // Without the option the name stays empty, which means the settings' name. An empty name that
    // was typed must therefore fail, or it would be taken for no name at all.
    if (!parser.isSet(nameOption)) {
        return true;
    }
    // ' den ' becomes 'den', while a name of blanks alone becomes empty and is refused.
    options.name = parser.value(nameOption).trimmed();
    return !options.name.isEmpty();
}

} // namespace

Result CommandLine::parse(const QStringList &arguments)
{
    const QString command = arguments.value(1);
    if (command == QLatin1String("send")) {
        return parseSend(arguments);
    }
    if (command == QLatin1String("receive")) {
        return parseReceive(arguments);
    }
    if (command == QLatin1String("peers")) {
        return parsePeers(arguments);
    }
    if (command == QLatin1String("devices")) {
        return parseDevices(arguments);
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        return {Outcome::Help, {}, generalHelp()};
    }
    if (command == QLatin1String("--version")) {
        return {Outcome::Help, {}, QStringLiteral("pebblecast %1\n").arg(version)};
    }
    if (command.isEmpty()) {
        return usageError(QStringLiteral("no command given"));
    }
    if (command.startsWith(QLatin1Char('-'))) {
        return usageError(QStringLiteral("Unknown option '%1'").arg(command));
    }
    return usageError(QStringLiteral("unknown command '%1'").arg(command));
}

QString CommandLine::generalHelp()
{
    return QStringLiteral("Usage: pebblecast COMMAND [OPTIONS]\n"
                          "\n"
                          "Sends files between computers on the same local network.\n"
                          "\n"
                          "Commands:\n"
                          "  send --to HOST[:PORT] [--fingerprint HEX | --plain] [--keep-folders]\n"
                          "       [--name NAME] PATH...\n"
                          "      Send files and folders to the receiver at HOST.\n"
                          "  send --retry [--to HOST[:PORT]] [OPTIONS]\n"
                          "      Send again the files of your last batch that did not arrive.\n"
                          "  receive [--dir DIR] [--yes] [--once] [--port PORT] [--plain]\n"
                          "          [--name NAME]\n"
                          "      Wait for incoming files and ask before accepting them.\n"
                          "  peers [--wait SECONDS] [--json] [--name NAME]\n"
                          "      List the devices heard on the network (--json: JSON Lines).\n"
                          "  devices [forget NAME]\n"
                          "      List the devices known by their certificates, or forget one.\n"
                          "\n"
                          "Every command also takes -v (--verbose), which prints the internal\n"
                          "log lines too, and -q (--quiet), which prints errors only.\n"
                          "Run 'pebblecast COMMAND --help' for a command's options and\n"
                          "'pebblecast --version' for the version.\n");
}

Result CommandLine::parseSend(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends one batch of files to the receiver at HOST. A folder is sent as every file in "
        "its tree, and the receiver saves them side by side under their own names (a name "
        "that is taken gets a counter: a(1).jpg), unless --keep-folders is given."));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Receiver's host name or IPv4 address, optionally "
                                               "with a port (default %1).")
                                    .arg(TransferProtocol::port),
                                QStringLiteral("HOST[:PORT]"));
    const QCommandLineOption keepFolders(
        QStringLiteral("keep-folders"),
        QStringLiteral("Send each file of a folder with its folders (photos/2024/a.jpg), so that "
                       "a receiver that can recreate them saves the tree as it is; one that "
                       "cannot still saves the files side by side."));
    const QCommandLineOption fingerprint(
        QStringLiteral("fingerprint"),
        QStringLiteral("Send only to a receiver that presents the certificate with this SHA-256 "
                       "fingerprint (64 hexadecimal digits), without waiting to hear it."),
        QStringLiteral("HEX"));
    const QCommandLineOption plain(
        QStringLiteral("plain"),
        QStringLiteral("Send in the clear, unencrypted, without waiting to hear the receiver."));
    parser.addOption(to);
    parser.addOption(fingerprint);
    parser.addOption(plain);
    const QCommandLineOption retry(
        QStringLiteral("retry"),
        QStringLiteral("Instead of PATHs, send again the files of your last batch that did not "
                       "arrive, as they are now, to the receiver it went to unless --to names "
                       "another."));
    parser.addOption(keepFolders);
    parser.addOption(retry);
    parser.addOption(nameOption);
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("Files or folders to send."),
                                 QStringLiteral("PATH..."));
    QString error;
    if (!parseCommand(parser, arguments, error)) {
        return usageError(error);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        return help(
            parser,
            QStringLiteral("Usage: pebblecast send --to HOST[:PORT] [--fingerprint HEX | --plain] "
                           "[--keep-folders] [--name NAME] PATH...\n"
                           "       pebblecast send --retry [--to HOST[:PORT]] [OPTIONS]"));
    }

    Result result {Outcome::Run, {}, {}};
    CliOptions &options = result.options;
    options.command = CliOptions::Command::Send;
    options.retry = parser.isSet(retry);
    if (!parser.isSet(to) && !options.retry) {
        return usageError(QStringLiteral("--to HOST is required"));
    }
    if (parser.isSet(to)) {
        const QStringList target = parser.value(to).split(QLatin1Char(':'));
        if (target.size() > 2 || target.first().isEmpty() || isBrokenIpv4(target.first())) {
            return usageError(
                QStringLiteral("'%1' is not a host name or IPv4 address with an optional port")
                    .arg(parser.value(to)));
        }
        options.host = target.first();
        if (target.size() == 2) {
            const std::optional<quint16> port = parsePort(target.last());
            if (!port) {
                return usageError(QStringLiteral("'%1' is not a port number").arg(target.last()));
            }
            options.port = *port;
        }
    }
    if (!readName(parser, options)) {
        return usageError(QStringLiteral("--name must not be empty"));
    }
    if (!readVerbosity(parser, options)) {
        return usageError(QStringLiteral("--quiet and --verbose cannot be used together"));
    }
    options.keepFolders = parser.isSet(keepFolders);
    options.plain = parser.isSet(plain);
    if (parser.isSet(fingerprint)) {
        options.fingerprint = parser.value(fingerprint).toLower();
        if (!Fingerprint::isValid(options.fingerprint)) {
            return usageError(QStringLiteral("'%1' is not a SHA-256 fingerprint of 64 hexadecimal "
                                             "digits")
                                  .arg(parser.value(fingerprint)));
        }
        if (options.plain) {
            return usageError(QStringLiteral("--fingerprint and --plain cannot be used together"));
        }
    }
    options.paths = parser.positionalArguments();
    if (options.retry && !options.paths.isEmpty()) {
        return usageError(QStringLiteral("--retry takes no PATH: it sends the files that did "
                                         "not arrive"));
    }
    if (options.paths.isEmpty() && !options.retry) {
        return usageError(QStringLiteral("no file or folder to send"));
    }
    for (const QString &path : std::as_const(options.paths)) {
        if (!QFileInfo::exists(path)) {
            return usageError(QStringLiteral("'%1' does not exist").arg(path));
        }
    }
    return result;
}

Result CommandLine::parseReceive(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Waits for incoming files and asks whether to accept each batch."));
    const QCommandLineOption dir(QStringLiteral("dir"),
                                 QStringLiteral("Folder for received files instead of the "
                                                "settings' save folder."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption yes(QStringLiteral("yes"),
                                 QStringLiteral("Accept every request without asking."));
    const QCommandLineOption once(QStringLiteral("once"),
                                  QStringLiteral("Exit after the first batch has ended."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("TCP port to listen on (default %1).").arg(TransferProtocol::port),
        QStringLiteral("PORT"));
    const QCommandLineOption plain(
        QStringLiteral("plain"),
        QStringLiteral("Announce no certificate and take only batches sent in the clear."));
    parser.addOptions({dir, yes, once, port, plain, nameOption});
    QString error;
    if (!parseCommand(parser, arguments, error)) {
        return usageError(error);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        return help(parser,
                    QStringLiteral("Usage: pebblecast receive [--dir DIR] [--yes] [--once] "
                                   "[--port PORT] [--plain] [--name NAME]"));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }

    Result result {Outcome::Run, {}, {}};
    CliOptions &options = result.options;
    options.command = CliOptions::Command::Receive;
    options.acceptAll = parser.isSet(yes);
    options.once = parser.isSet(once);
    options.plain = parser.isSet(plain);
    if (parser.isSet(dir)) {
        options.directory = parser.value(dir);
        if (options.directory.isEmpty()) {
            return usageError(QStringLiteral("--dir must not be empty"));
        }
        const QFileInfo folder(options.directory);
        if (folder.exists() && !folder.isDir()) {
            return usageError(
                QStringLiteral("--dir '%1' is a file, not a folder").arg(options.directory));
        }
    }
    if (parser.isSet(port)) {
        const std::optional<quint16> value = parsePort(parser.value(port));
        if (!value) {
            return usageError(QStringLiteral("'%1' is not a port number").arg(parser.value(port)));
        }
        options.port = *value;
    }
    if (!readName(parser, options)) {
        return usageError(QStringLiteral("--name must not be empty"));
    }
    if (!readVerbosity(parser, options)) {
        return usageError(QStringLiteral("--quiet and --verbose cannot be used together"));
    }
    return result;
}

// Follows the steps of parseReceive(); the value that needs care is the listening time, typed in
// seconds and kept in milliseconds.
Result CommandLine::parsePeers(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Listens for other devices for a while and lists them, one per line.\n"
                       "When none is heard, nothing is printed on standard output."));
    const QCommandLineOption wait(QStringLiteral("wait"),
                                  QStringLiteral("How long to listen (default 3)."),
                                  QStringLiteral("SECONDS"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print each device as one compact JSON object on a line of its own (JSON "
                       "Lines, which jq reads as it is); nothing at all when no device is heard."));
    parser.addOptions({wait, json, nameOption});
    QString error;
    if (!parseCommand(parser, arguments, error)) {
        return usageError(error);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        return help(
            parser,
            QStringLiteral("Usage: pebblecast peers [--wait SECONDS] [--json] [--name NAME]"));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }

    Result result {Outcome::Run, {}, {}};
    CliOptions &options = result.options;
    options.command = CliOptions::Command::Peers;
    options.json = parser.isSet(json);
    if (parser.isSet(wait)) {
        bool ok = false;
        // Fractions are allowed with a point, whatever the system's language: 0.5 is read, 0,5 is
        // not.
        const double seconds = parser.value(wait).toDouble(&ok);
        // 0 and 86400, a full day, are both still accepted.
        if (!ok || seconds < 0 || seconds > 86400) {
            return usageError(
                QStringLiteral("'%1' is not a number of seconds").arg(parser.value(wait)));
        }
        // 2.5 becomes 2500. The longest wait, 86400 seconds, becomes 86400000, which fits in an
        // int with room to spare.
        options.waitMilliseconds = qRound(seconds * 1000);
    }
    if (!readName(parser, options)) {
        return usageError(QStringLiteral("--name must not be empty"));
    }
    if (!readVerbosity(parser, options)) {
        return usageError(QStringLiteral("--quiet and --verbose cannot be used together"));
    }
    return result;
}

Result CommandLine::parseDevices(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the devices this computer knows by their certificates: each one a transfer "
        "completed with, encrypted. 'forget NAME' forgets one, so that it is a new device "
        "again."));
    parser.addPositionalArgument(QStringLiteral("forget"),
                                 QStringLiteral("Forget the device named NAME."),
                                 QStringLiteral("[forget NAME]"));
    QString error;
    if (!parseCommand(parser, arguments, error)) {
        return usageError(error);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        return help(parser, QStringLiteral("Usage: pebblecast devices [forget NAME]"));
    }
    const QStringList words = parser.positionalArguments();
    Result result {Outcome::Run, {}, {}};
    result.options.command = CliOptions::Command::Devices;
    if (!words.isEmpty()) {
        if (words.first() != QLatin1String("forget")) {
            return usageError(QStringLiteral("unexpected argument '%1'").arg(words.first()));
        }
        if (words.size() != 2 || words.last().isEmpty()) {
            return usageError(QStringLiteral("forget takes the NAME of one device"));
        }
        result.options.forgetName = words.last();
    }
    if (!readVerbosity(parser, result.options)) {
        return usageError(QStringLiteral("--quiet and --verbose cannot be used together"));
    }
    return result;
}
