// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/home/addresstarget.h"

#include "core/services/transferprotocol.h"
#include "core/utils/portnumber.h"
#include "core/utils/preferredaddress.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// The port typed, the usual one when nothing was typed, or nullopt when it is no port.
std::optional<quint16> portFrom(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return TransferProtocol::port;
    return parsePort(text);
}

} // namespace

AddressTarget::~AddressTarget()
{
    _abort();
}

void AddressTarget::setPeers(PeerSource *peers)
{
    if (m_peers == peers)
        return;
    m_peers = peers;
    Q_EMIT peersChanged();
}

void AddressTarget::find(const QString &host, const QString &port)
{
    _abort();
    const QString name = host.trimmed();
    const std::optional<quint16> portNumber = portFrom(port);
    if (name.isEmpty()) {
        Q_EMIT failed(QStringLiteral("Enter an IP address or a host name."));
        return;
    }
    if (!portNumber) {
        Q_EMIT failed(QStringLiteral("The port is a number from 1 to 65535."));
        return;
    }
    // An address is used as it is: looking it up would ask the name server for its name first,
    // which on a network without one costs seconds.
    if (const QHostAddress address(name); !address.isNull()) {
        _finish(name, *portNumber, {address});
        return;
    }
    // What no host can be named is not looked up: it would only be said to have no address.
    if (QUrl::toAce(name).isEmpty()) {
        Q_EMIT failed(QStringLiteral("“%1” is not an IP address or a host name.").arg(name));
        return;
    }
    m_lookup = QHostInfo::lookupHost(name, this, [this, name, portNumber](const QHostInfo &info) {
        m_lookup = -1;
        Q_EMIT lookingChanged();
        _finish(name, *portNumber, info.addresses());
    });
    Q_EMIT lookingChanged();
}

void AddressTarget::_abort()
{
    if (m_lookup < 0)
        return;
    QHostInfo::abortHostLookup(m_lookup);
    m_lookup = -1;
    Q_EMIT lookingChanged();
}

void AddressTarget::_finish(const QString &host, quint16 port, const QList<QHostAddress> &addresses)
{
    if (const std::optional<DeviceInfo> heard = _heardAt(addresses, port)) {
        Q_EMIT found(*heard);
        return;
    }
    const QHostAddress address = preferredAddress(addresses);
    if (address.isNull()) {
        Q_EMIT failed(QStringLiteral("No address found for “%1”.").arg(host));
        return;
    }
    const QString ip = address.toString();
    Q_EMIT found(DeviceInfo(ip + u':' + QString::number(port), host, ip, port,
                            QDateTime::currentDateTime(), true, QString()));
}

std::optional<DeviceInfo> AddressTarget::_heardAt(const QList<QHostAddress> &addresses,
                                                  quint16 port) const
{
    if (!m_peers)
        return std::nullopt;
    for (const DeviceInfo &peer : m_peers->peers()) {
        const QHostAddress at(peer.ip());
        if (peer.port() == port
            && std::any_of(addresses.cbegin(), addresses.cend(), [&](const QHostAddress &address) {
                   return address.isEqual(at, QHostAddress::TolerantConversion);
               }))
            return peer;
    }
    return std::nullopt;
}
