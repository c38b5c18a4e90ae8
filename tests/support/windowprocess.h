// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <memory>

class NamespacePair;

// A program that shows the whole window, run for a test on one host of a NamespacePair or a
// NamespaceLan: drawn offscreen, with its home, settings and data under home and its errors
// passed on to the test's own; and what it says on standard output, read line by line.
namespace WindowProcess {

// Starts command, the program and its arguments, on host `host` of hosts.
std::unique_ptr<QProcess> start(const NamespacePair &hosts, int host, const QString &home,
                                const QStringList &command);
// Starts command through wrapper, the command that runs it inside a host.
std::unique_ptr<QProcess> start(const QStringList &wrapper, const QString &home,
                                const QStringList &command);
// Reads what window says into said until said holds `lines` lines, the window stops or
// timeoutMs go by; then every line in said.
QList<QByteArray> linesSaid(QProcess &window, QByteArray &said, qsizetype lines, int timeoutMs);

} // namespace WindowProcess
