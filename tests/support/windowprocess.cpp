// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/windowprocess.h"

#include "support/namespacepair.h"

#include <QDir>
#include <QElapsedTimer>

namespace WindowProcess {

std::unique_ptr<QProcess> start(const NamespacePair &hosts, int host, const QString &home,
                                const QStringList &command)
{
    return start(hosts.wrapper(host), home, command);
}

std::unique_ptr<QProcess> start(const QStringList &wrapper, const QString &home,
                                const QStringList &command)
{
    auto window = std::make_unique<QProcess>();
    const QDir homeDir(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), homeDir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), homeDir.filePath(QStringLiteral("data")));
    window->setProcessEnvironment(env);
    window->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList wrapped = wrapper + command;
    window->start(wrapped.first(), wrapped.mid(1));
    return window;
}

QList<QByteArray> linesSaid(QProcess &window, QByteArray &said, qsizetype lines, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    said += window.readAllStandardOutput();
    while (said.count('\n') < lines && elapsed.elapsed() < timeoutMs
           && window.state() == QProcess::Running) {
        window.waitForReadyRead(100);
        said += window.readAllStandardOutput();
    }
    return said.trimmed().split('\n');
}

} // namespace WindowProcess
