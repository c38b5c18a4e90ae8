// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Runs the pebblecast program as a real process with a home folder of its own, so that the
// per-user settings and history it uses belong to the test. Each runner is one "user".
class CliRunner
{
public:
    struct Ended
    {
        int exitCode = -1;
        QProcess::ExitStatus exitStatus = QProcess::CrashExit;
        QByteArray out;
        QByteArray err;
    };

    CliRunner();

    bool isValid() const;
    QString home() const { return m_home.path(); }
    // The built program, found through PEBBLECAST_BUILD_DIR.
    static QString program();

    // Starts pebblecast with arguments; wrapper, when given, is the command that runs it
    // (for example "ip netns exec NAME"). Its standard input stays open until closed.
    std::unique_ptr<QProcess> start(const QStringList &arguments,
                                    const QStringList &wrapper = {}) const;
    // Starts pebblecast receive with options and waits until it says that it waits for files;
    // null, with what it printed on standard error as a warning, when it does not.
    std::unique_ptr<QProcess> startReceiving(const QStringList &options,
                                             const QStringList &wrapper = {}) const;
    // Runs it to the end with input on its standard input (then closed).
    Ended run(const QStringList &arguments, const QByteArray &input = {},
              const QStringList &wrapper = {}, int timeoutMs = 60000) const;
    // Waits for a started process to end and collects what it printed.
    static Ended wait(QProcess &process, int timeoutMs = 60000);
    // Waits until the process has printed text on standard error (kept in the process's buffer).
    static bool waitForError(QProcess &process, const QByteArray &text, int timeoutMs = 20000);

    // A TCP port that nothing listens on at the moment.
    static quint16 freePort();

    // What the process holds open: per descriptor, its entry under /proc, whose status is the
    // file's, and the path it reads as.
    struct OpenFile
    {
        QString entry;
        QString target;
    };
    static QList<OpenFile> openFiles(const QProcess &process);

    // The size of the largest file that the process holds open in folder, whether it has a
    // name there yet or not; -1 when it holds none (or folder does not exist yet).
    static qint64 openFileSize(const QProcess &process, const QString &folder);

private:
    QTemporaryDir m_home;
};
