// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/home/readypeersmodel.h"

#include "core/services/truststore.h"

ReadyPeersModel::ReadyPeersModel(QObject *parent)
    : KeyedListModel(parent)
    , m_throttle(this)
    , m_source(m_throttle)
{
    connect(&m_throttle, &QTimer::timeout, this, &ReadyPeersModel::_refresh);
}

void ReadyPeersModel::setSource(PeerSource *source)
{
    if (!m_source.set(source, &PeerSource::changed))
        return;
    Q_EMIT sourceChanged();
    _refresh();
}

void ReadyPeersModel::setTransferService(TransferRecordSource *service)
{
    if (m_service == service)
        return;
    disconnect(m_trustConnection);
    m_service = service;
    // Remembering or forgetting a device changes the marks of the peers listed.
    if (TrustStore *trust = _trustStore())
        m_trustConnection =
            connect(trust, &TrustStore::changed, this, &ReadyPeersModel::_marksChanged);
    Q_EMIT transferServiceChanged();
    _marksChanged();
}

QHash<int, QByteArray> ReadyPeersModel::roleNames() const
{
    return {
        {DeviceRole, "device"},     {NameRole, "name"},           {IpRole, "ip"},
        {PlatformRole, "platform"}, {TrustMarkRole, "trustMark"}, {TrustWarnsRole, "trustWarns"}};
}

QVariant ReadyPeersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QVariant value = valueAt(index.row());
    const auto device = value.value<DeviceInfo>();
    switch (role) {
    case DeviceRole:
        return value;
    case NameRole:
        return device.name();
    case IpRole:
        return device.ip();
    case PlatformRole:
        return device.platform();
    case TrustMarkRole:
        return _trustStore() ? _trustOf(device).markText() : QString();
    case TrustWarnsRole:
        return _trustStore() && _trustOf(device).warns();
    default:
        return {};
    }
}

void ReadyPeersModel::setPeers(const QList<DeviceInfo> &peers)
{
    QStringList keys;
    QVariantList values;
    QSet<QString> seen;
    for (const DeviceInfo &peer : peers) {
        if (!peer.isReceiving() || seen.contains(peer.id()))
            continue;
        seen.insert(peer.id());
        keys.append(peer.id());
        values.append(QVariant::fromValue(peer));
    }
    setRows(keys, values);
}

// The record itself changes with anything the peer announces (the send screen takes it whole),
// and the mark with the name or the certificate it is told by; lastSeen alone changes nothing.
QList<int> ReadyPeersModel::changedRoles(const QVariant &before, const QVariant &after) const
{
    const auto old = before.value<DeviceInfo>();
    const auto now = after.value<DeviceInfo>();
    if (old.announcesSameAs(now))
        return {};
    QList<int> roles {DeviceRole};
    if (old.name() != now.name())
        roles.append(NameRole);
    if (old.ip() != now.ip())
        roles.append(IpRole);
    if (old.platform() != now.platform())
        roles.append(PlatformRole);
    if (old.name() != now.name() || old.tlsFingerprint() != now.tlsFingerprint())
        roles.append({TrustMarkRole, TrustWarnsRole});
    return roles;
}

void ReadyPeersModel::_refresh()
{
    m_throttle.stop();
    setPeers(m_source.get() ? m_source.get()->peers() : QList<DeviceInfo>());
}

TrustStore *ReadyPeersModel::_trustStore() const
{
    return m_service ? m_service->trustStore() : nullptr;
}

PeerTrust ReadyPeersModel::_trustOf(const DeviceInfo &device) const
{
    return PeerTrust::of(*_trustStore(), m_service->ownFingerprint(), device.name(),
                         device.tlsFingerprint());
}

void ReadyPeersModel::_marksChanged()
{
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1), {TrustMarkRole, TrustWarnsRole});
}
