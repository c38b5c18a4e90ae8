// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Network namespaces as hosts on one small LAN (10.232.0.0/24): each host's veth link ends in
// a bridge inside a namespace of its own, the switch, so that a broadcast from any host reaches
// every other one, as on one Wi-Fi. Each host has a default route over its link, so that
// broadcasts to 255.255.255.255 go out there. Names carry the process id and a counter, so that
// runs side by side never meet; the destructor deletes every namespace, which also removes the
// links. Needs root.
class NamespaceLan
{
public:
    explicit NamespaceLan(int hosts);
    ~NamespaceLan();
    NamespaceLan(const NamespaceLan &) = delete;
    NamespaceLan &operator=(const NamespaceLan &) = delete;

    // False when the namespaces could not be made (no root, no iproute2); error() says why.
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }

    // Runs a command inside host `host`: "ip netns exec NAME" to put before it.
    QStringList wrapper(int host) const;
    // 10.232.0.1 for host 0, 10.232.0.2 for host 1, and so on.
    static QString address(int host);
    // The name of the host's end of its link, inside that host.
    QString link(int host) const { return m_links.at(host); }

private:
    bool _build();
    bool _ip(const QStringList &arguments);

    QString m_switch;
    QStringList m_names;
    QStringList m_links;
    QStringList m_created;
    bool m_valid = false;
    QString m_error;
};
