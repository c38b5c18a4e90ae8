/*
 * Lists the receiving peers of a source as keyed rows. A change in the source pokes the throttle,
 * whose timeout runs _refresh; that reads the peers through m_readSource and passes them to
 * setPeers, which filters them for setRows. setSource picks the reader and the connection by the
 * source's type.
 */
#include "app/models/readypeersmodel.h"
#include "app/models/peersource.h"
#include "core/services/discoveryservice.h"

ReadyPeersModel::ReadyPeersModel(QObject *parent)
    : KeyedListModel(parent)
    , m_throttle(this)
{
    connect(&m_throttle, &QTimer::timeout, this, &ReadyPeersModel::_refresh);
}

void ReadyPeersModel::setSource(QObject *source)
{
    if (m_source == source)
        return;
    // Otherwise the old source would go on poking the throttle after the switch.
    disconnect(m_sourceConnection);
    m_source = source;
    // Stays empty for a source of another type, so _refresh then clears the rows.
    m_readSource = nullptr;
    if (auto *service = qobject_cast<DiscoveryService *>(source)) {
        m_readSource = [service] {
            return service->peers();
        };
        m_sourceConnection =
            connect(service, &DiscoveryService::changed, &m_throttle, &FrameThrottle::poke);
    } else if (auto *peers = qobject_cast<PeerSource *>(source)) {
        m_readSource = [peers] {
            return peers->peers();
        };
        m_sourceConnection =
            connect(peers, &PeerSource::changed, &m_throttle, &FrameThrottle::poke);
    }
    Q_EMIT sourceChanged();
    _refresh();
}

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
        // setRows needs unique keys, so the first receiving peer with an id is kept and later ones
        // are skipped.
        if (!peer.isReceiving() || keys.contains(peer.id()))
            continue;
        keys.append(peer.id());
        values.append(QVariant::fromValue(peer));
    }
    setRows(keys, values);
}

void ReadyPeersModel::_refresh()
{
    // A direct call from setSource makes a timeout still due redundant.
    m_throttle.stop();
    // The reader captured a raw pointer, so it is called only while m_source, which turns null on
    // destruction, is set.
    setPeers(m_source && m_readSource ? m_readSource() : QList<DeviceInfo> {});
}
