// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/privatenetwork.h"

#include <QProcess>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <sched.h>

#include <cerrno>
#endif

bool runIp(const QStringList &arguments, QString *reason)
{
    QProcess ip;
    ip.setProcessChannelMode(QProcess::MergedChannels);
    ip.start(QStringLiteral("ip"), arguments);
    if (ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0)
        return true;
    *reason = QStringLiteral("ip %1: %2%3")
                  .arg(arguments.join(QLatin1Char(' ')), ip.errorString(),
                       QString::fromLocal8Bit(ip.readAll()));
    return false;
}

bool enterPrivateNetwork(QString *reason)
{
#ifdef Q_OS_LINUX
    // This moves only the calling thread. Threads and child processes it starts later inherit the
    // namespace, so ip acts on the new one.
    if (::unshare(CLONE_NEWNET) != 0) {
        *reason = QStringLiteral("no private network namespace: ") + qt_error_string(errno);
        return false;
    }
    return runIp({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                  QStringLiteral("up")},
                 reason)
        && runIp({QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("default"),
                  QStringLiteral("dev"), QStringLiteral("lo")},
                 reason);
#else
    *reason = QStringLiteral("private network namespaces need Linux");
    return false;
#endif
}
