// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/namespacepair.h"

#include "support/networkguard.h"

#include <QCoreApplication>
#include <QProcess>

NamespacePair::NamespacePair()
{
    static int s_counter = 0;
    const QString tag =
        QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(s_counter++);
    m_names[0] = QStringLiteral("pebblecast-%1-a").arg(tag);
    m_names[1] = QStringLiteral("pebblecast-%1-b").arg(tag);
    // Interface names have at most 15 characters, and must not look virtual (tun, vpn, br-...)
    // to the address choice.
    m_links[0] = QStringLiteral("pc%1a").arg(tag.right(11));
    // Tag 12345-0 gives pc12345-0b. For a longer tag, right(11) keeps the end with the counter,
    // and 2 + 11 + 1 stays at 14 characters.
    m_links[1] = QStringLiteral("pc%1b").arg(tag.right(11));

    // The member is the loop variable, so the early return leaves it at the number made: 1 when
    // the second add fails.
    for (; m_created < 2; ++m_created) {
        if (!ip({QStringLiteral("netns"), QStringLiteral("add"), m_names[m_created]})) {
            return;
        }
    }
    m_valid =
        ip({QStringLiteral("link"), QStringLiteral("add"), m_links[0], QStringLiteral("netns"),
            m_names[0], QStringLiteral("type"), QStringLiteral("veth"), QStringLiteral("peer"),
            QStringLiteral("name"), m_links[1], QStringLiteral("netns"), m_names[1]});
    // The link goes up before the route is added, since the kernel refuses a route through a
    // device that is down.
    for (int host = 0; host < 2 && m_valid; ++host) {
        const QStringList in {QStringLiteral("-n"), m_names[host]};
        m_valid =
            ip(in
               + QStringList {QStringLiteral("addr"), QStringLiteral("add"),
                              address(host) + QStringLiteral("/24"), QStringLiteral("broadcast"),
                              QStringLiteral("10.231.0.255"), QStringLiteral("dev"), m_links[host]})
            && ip(in
                  + QStringList {QStringLiteral("link"), QStringLiteral("set"),
                                 QStringLiteral("lo"), QStringLiteral("up")})
            && ip(in
                  + QStringList {QStringLiteral("link"), QStringLiteral("set"), m_links[host],
                                 QStringLiteral("up")})
            && ip(in
                  + QStringList {QStringLiteral("route"), QStringLiteral("add"),
                                 QStringLiteral("default"), QStringLiteral("dev"), m_links[host]});
    }
}

std::unique_ptr<NamespacePair> NamespacePair::forTest(QString *skip)
{
    if (!onlyLoopbackIsUp()) {
        *skip =
            QStringLiteral("creates network namespaces: run inside `unshare -n` (scripts/test)");
        return nullptr;
    }
    auto hosts = std::make_unique<NamespacePair>();
    if (!hosts->isValid()) {
        *skip = QStringLiteral("no network namespaces here: ") + hosts->error();
        return nullptr;
    }
    return hosts;
}

NamespacePair::~NamespacePair()
{
    for (int host = 0; host < m_created; ++host) {
        ip({QStringLiteral("netns"), QStringLiteral("del"), m_names[host]});
    }
}

QStringList NamespacePair::wrapper(int host) const
{
    return {QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_names[host]};
}

QString NamespacePair::address(int host)
{
    return host == 0 ? QStringLiteral("10.231.0.1") : QStringLiteral("10.231.0.2");
}

bool NamespacePair::ip(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ip"), arguments);
    // waitForFinished() also returns false when ip could not be started.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_error = QStringLiteral("ip %1: %2")
                      .arg(arguments.join(QLatin1Char(' ')),
                           QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}
