// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/namespacelan.h"

#include "support/privatenetwork.h"

#include <QCoreApplication>

#include <utility>

NamespaceLan::NamespaceLan(int hosts)
{
    static int s_counter = 0;
    const QString tag =
        QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(s_counter++);
    m_switch = QStringLiteral("pebblecast-%1-switch").arg(tag);
    for (int host = 0; host < hosts; ++host) {
        m_names.append(QStringLiteral("pebblecast-%1-%2").arg(tag).arg(host));
        // Interface names have at most 15 characters, and must not look virtual (tun, vpn,
        // br-...) to the address choice.
        m_links.append(QStringLiteral("pl%1h%2").arg(tag.right(10)).arg(host));
    }
    m_valid = _build();
}

NamespaceLan::~NamespaceLan()
{
    for (const QString &name : std::as_const(m_created))
        _ip({QStringLiteral("netns"), QStringLiteral("del"), name});
}

bool NamespaceLan::_build()
{
    for (const QString &name : QStringList {m_switch} + m_names) {
        if (!_ip({QStringLiteral("netns"), QStringLiteral("add"), name}))
            return false;
        m_created.append(name);
    }
    const QStringList inSwitch {QStringLiteral("-n"), m_switch};
    if (!_ip(inSwitch
             + QStringList {QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("lan"),
                            QStringLiteral("type"), QStringLiteral("bridge")})
        || !_ip(inSwitch
                + QStringList {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lan"),
                               QStringLiteral("up")}))
        return false;
    for (int host = 0; host < m_names.size(); ++host) {
        const QString port = QStringLiteral("port%1").arg(host);
        const QStringList in {QStringLiteral("-n"), m_names.at(host)};
        const bool joined =
            _ip(in
                + QStringList {QStringLiteral("link"), QStringLiteral("add"), m_links.at(host),
                               QStringLiteral("type"), QStringLiteral("veth"),
                               QStringLiteral("peer"), QStringLiteral("name"), port,
                               QStringLiteral("netns"), m_switch})
            && _ip(inSwitch
                   + QStringList {QStringLiteral("link"), QStringLiteral("set"), port,
                                  QStringLiteral("master"), QStringLiteral("lan"),
                                  QStringLiteral("up")})
            && _ip(in
                   + QStringList {QStringLiteral("addr"), QStringLiteral("add"),
                                  address(host) + QStringLiteral("/24"),
                                  QStringLiteral("broadcast"), QStringLiteral("10.232.0.255"),
                                  QStringLiteral("dev"), m_links.at(host)})
            && _ip(in
                   + QStringList {QStringLiteral("link"), QStringLiteral("set"),
                                  QStringLiteral("lo"), QStringLiteral("up")})
            && _ip(in
                   + QStringList {QStringLiteral("link"), QStringLiteral("set"), m_links.at(host),
                                  QStringLiteral("up")})
            && _ip(in
                   + QStringList {QStringLiteral("route"), QStringLiteral("add"),
                                  QStringLiteral("default"), QStringLiteral("dev"),
                                  m_links.at(host)});
        if (!joined)
            return false;
    }
    return true;
}

QStringList NamespaceLan::wrapper(int host) const
{
    return {QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"),
            m_names.at(host)};
}

QString NamespaceLan::address(int host)
{
    return QStringLiteral("10.232.0.%1").arg(host + 1);
}

bool NamespaceLan::_ip(const QStringList &arguments)
{
    return runIp(arguments, &m_error);
}
