// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/clirunner.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <algorithm>

#include <unistd.h>

CliRunner::CliRunner() = default;

bool CliRunner::isValid() const
{
    return m_home.isValid() && QFileInfo(program()).isExecutable();
}

QString CliRunner::program()
{
    return qEnvironmentVariable("PEBBLECAST_BUILD_DIR") + QStringLiteral("/src/cli/pebblecast");
}

std::unique_ptr<QProcess> CliRunner::start(const QStringList &arguments,
                                           const QStringList &wrapper) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    // The receivers of most tests are not heard: a send does not listen for them the real 3 s.
    if (!environment.contains(QStringLiteral("PEBBLECAST_BEACON_WAIT_MS")))
        environment.insert(QStringLiteral("PEBBLECAST_BEACON_WAIT_MS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       m_home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_DOCUMENTS_DIR"),
                       m_home.filePath(QStringLiteral("Documents")));
    process->setProcessEnvironment(environment);
    // The error stream is read while the process runs (see waitForError); keep it separate.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    const QStringList command = wrapper + QStringList {program()} + arguments;
    process->start(command.first(), command.mid(1));
    return process;
}

std::unique_ptr<QProcess> CliRunner::startReceiving(const QStringList &options,
                                                    const QStringList &wrapper) const
{
    auto process = start(QStringList {QStringLiteral("receive")} + options, wrapper);
    if (!waitForError(*process, "Waiting for files")) {
        qWarning() << process->readAllStandardError();
        return nullptr;
    }
    return process;
}

CliRunner::Ended CliRunner::run(const QStringList &arguments, const QByteArray &input,
                                const QStringList &wrapper, int timeoutMs) const
{
    const std::unique_ptr<QProcess> process = start(arguments, wrapper);
    process->write(input);
    // Signals end of input once the pending data is written; a program that reads to the end would
    // otherwise wait until the timeout.
    process->closeWriteChannel();
    return wait(*process, timeoutMs);
}

CliRunner::Ended CliRunner::wait(QProcess &process, int timeoutMs)
{
    if (!process.waitForFinished(timeoutMs)) {
        // A process killed here reports CrashExit, which tells a timeout from an ordinary end, and
        // what it printed before is still returned.
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), process.exitStatus(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

bool CliRunner::waitForError(QProcess &process, const QByteArray &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // peek() and bytesAvailable() work on the current read channel, so it is switched here and set
    // back before returning.
    process.setReadChannel(QProcess::StandardError);
    bool seen = false;
    while (!seen && !deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        // peek leaves the text for the final wait() to collect.
        seen = process.peek(process.bytesAvailable()).contains(text);
        if (!seen) {
            process.waitForReadyRead(50);
        }
    }
    // The last text may arrive together with the end of the process, which leaves the loop before
    // looking at it.
    seen = seen || process.peek(process.bytesAvailable()).contains(text);
    process.setReadChannel(QProcess::StandardOutput);
    return seen;
}

quint16 CliRunner::freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose. The probe closes on return, which frees the port for the
    // caller; 0 is returned when listening failed.
    return probe.listen(QHostAddress::AnyIPv4, 0) ? probe.serverPort() : 0;
}

QList<CliRunner::OpenFile> CliRunner::openFiles(const QProcess &process)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(process.processId()));
    QList<OpenFile> files;
    // QDir::System is needed to list links whose target has no path, such as sockets, pipes and
    // deleted files.
    for (const QString &name : descriptors.entryList(QDir::AllEntries | QDir::System)) {
        const QString entry = descriptors.filePath(name);
        char target[4096];
        const ssize_t length =
            ::readlink(QFile::encodeName(entry).constData(), target, sizeof target);
        // readlink() adds no terminating zero, hence the explicit length. It returns -1 for "."
        // and ".." and for a descriptor closed since the listing, and these are skipped.
        if (length > 0)
            files.append({entry, QFile::decodeName(QByteArray(target, length))});
    }
    return files;
}

// A file opened without a name reads as "FOLDER/#INODE (deleted)".
qint64 CliRunner::openFileSize(const QProcess &process, const QString &folder)
{
    // The links in /proc show resolved paths, so a folder reached through a symbolic link must be
    // resolved before comparing.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return -1;
    qint64 size = -1;
    for (const OpenFile &file : openFiles(process)) {
        // The added slash keeps "/tmp/in" from matching "/tmp/inbox/x". The size is read through
        // the descriptor's entry, which works without a name; an empty open file gives 0, not -1.
        if (file.target.startsWith(canonical + u'/'))
            size = std::max(size, QFileInfo(file.entry).size());
    }
    return size;
}
