#include "readypeersmodel.h"

ReadyPeersModel::ReadyPeersModel(QObject *parent)
    : KeyedListModel("peers", parent)
{ }

QHash<int, QByteArray> ReadyPeersModel::roleNames() const
{
    return {{DeviceRole, "device"}, {NameRole, "name"}, {IpRole, "ip"}, {PlatformRole, "platform"}};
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
    default:
        return {};
    }
}

void ReadyPeersModel::setPeers(const QList<DeviceInfo> &peers)
{
    QStringList keys;
    QVariantList values;
    for (const DeviceInfo &peer : peers) {
        if (!peer.isReceiving() || keys.contains(peer.id()))
            continue;
        keys.append(peer.id());
        values.append(QVariant::fromValue(peer));
    }
    setRows(keys, values);
}

void ReadyPeersModel::read(const QVariant &list)
{
    setPeers(list.value<QList<DeviceInfo>>());
}
