// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Two network namespaces joined by a veth pair, as two hosts on one small LAN (10.231.0.0/24,
// with a default route so that broadcasts to 255.255.255.255 go over the link). Names carry
// the process id and a counter, so that runs side by side never meet; the destructor deletes
// both namespaces, which also removes the link. Needs root.
class NamespacePair
{
public:
    NamespacePair();
    ~NamespacePair();
    NamespacePair(const NamespacePair &) = delete;
    NamespacePair &operator=(const NamespacePair &) = delete;

    // The two hosts of a test that needs them, or null where they cannot be made here, with the
    // reason to skip the test in skip: outside a private network namespace (scripts/test runs the
    // suite in one), so that nothing the test starts reaches a real network, or without root.
    static std::unique_ptr<NamespacePair> forTest(QString *skip);

    // False when the namespaces could not be made (no root, no iproute2); error() says why.
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }

    // Runs a command inside host 0 or 1: "ip netns exec NAME" to put before it.
    QStringList wrapper(int host) const;
    // 10.231.0.1 for host 0, 10.231.0.2 for host 1.
    static QString address(int host);
    // The name of host 0's or host 1's end of the link, inside that host.
    QString link(int host) const { return m_links[host]; }

private:
    bool ip(const QStringList &arguments);

    QString m_names[2];
    QString m_links[2];
    int m_created = 0;
    bool m_valid = false;
    QString m_error;
};
