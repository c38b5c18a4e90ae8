// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/history/peernames.h"

#include "core/models/transferitem.h"

namespace {

bool namedByAddress(const TransferItem &record)
{
    return record.peerName() == record.peerIp();
}

} // namespace

PeerNames::PeerNames(const QList<DeviceInfo> &peers, const QList<TransferItem *> &transfers)
    : m_transfers(transfers)
{
    for (const DeviceInfo &peer : peers) {
        const auto heard = m_heard.constFind(peer.ip());
        if (heard != m_heard.cend() && *heard != peer.name())
            m_shared.insert(peer.ip());
        m_heard.insert(peer.ip(), peer.name());
    }
}

QString PeerNames::shown(const TransferItem &record) const
{
    const QString ip = record.peerIp();
    if (!namedByAddress(record) || m_shared.contains(ip))
        return record.peerName();
    const auto heard = m_heard.constFind(ip);
    return heard != m_heard.cend() ? *heard : _recordedName(ip);
}

QString PeerNames::_recordedName(const QString &ip) const
{
    const auto recorded = m_recorded.constFind(ip);
    if (recorded != m_recorded.cend())
        return *recorded;
    QString name = ip;
    for (const TransferItem *record : m_transfers) {
        if (record->peerIp() == ip && !namedByAddress(*record)) {
            name = record->peerName();
            break;
        }
    }
    m_recorded.insert(ip, name);
    return name;
}
