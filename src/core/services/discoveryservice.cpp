// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/discoveryservice.h"

#include "core/models/beacon.h"
#include "core/services/udpsocketbinding.h"
#include "core/utils/logcategories.h"
#include "core/utils/printable.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

#include <algorithm>

namespace {

const QString limitedBroadcast = QStringLiteral("255.255.255.255");

// The first three parts of a dotted address: 192.168.1 for 192.168.1.23 and for 192.168.1.255.
QString networkPrefix(const QString &address)
{
    return address.split(QLatin1Char('.')).mid(0, 3).join(QLatin1Char('.'));
}

} // namespace

DiscoveryService::DiscoveryService(QObject *parent)
    : DiscoveryService(DiscoveryLimits {}, systemNetworkInterfaces, parent)
{ }

DiscoveryService::DiscoveryService(const DiscoveryLimits &limits, NetworkInterfaceLister interfaces,
                                   QObject *parent)
    : PeerSource(parent)
    , m_limits(limits)
    , m_interfaces(std::move(interfaces))
{
    connect(&m_beaconTimer, &QTimer::timeout, this, &DiscoveryService::_sendBeacon);
    connect(&m_cleanupTimer, &QTimer::timeout, this, &DiscoveryService::_removeStalePeers);
    m_readTimer.setSingleShot(true);
    m_readTimer.setInterval(m_limits.readDelay);
    connect(&m_readTimer, &QTimer::timeout, this, &DiscoveryService::_onDatagram);
}

void DiscoveryService::start(const DeviceInfo &self)
{
    m_self = self;
    m_subnetBroadcasts = fetchSubnetBroadcasts(m_interfaces());
    _bindSocket(1);
}

QList<DeviceInfo> DiscoveryService::peers() const
{
    QList<DeviceInfo> list = m_peers.values();
    // Without the id, peers of one name would come in the order of the table's hash, which is
    // seeded anew in every run and reshuffled as the table grows.
    std::sort(list.begin(), list.end(), [](const DeviceInfo &a, const DeviceInfo &b) {
        return a.name() != b.name() ? a.name() < b.name() : a.id() < b.id();
    });
    return list;
}

void DiscoveryService::setReceivingMode(bool receiving)
{
    if (!m_self || m_self->isReceiving() == receiving)
        return;
    m_self = m_self->copyWith({}, {}, receiving);
    _sendBeaconBurst();
}

void DiscoveryService::updateSelf(const DeviceInfo &self)
{
    const bool receiving = m_self ? m_self->isReceiving() : self.isReceiving();
    m_self = self.copyWith({}, {}, receiving);
    _sendBeaconBurst();
}

void DiscoveryService::announceSelf()
{
    _sendBeaconBurst();
}

void DiscoveryService::forceRefresh()
{
    m_subnetBroadcasts = fetchSubnetBroadcasts(m_interfaces());
    m_peers.clear();
    Q_EMIT changed();
    _sendBeaconBurst();
}

QString DiscoveryService::generateId()
{
    QByteArray bytes(8, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

QStringList DiscoveryService::fetchSubnetBroadcasts(const NetworkInterfaceList &interfaces)
{
    QStringList broadcasts;
    for (const NetworkInterfaceEntry &iface : lanInterfaces(interfaces)) {
        if (_isVirtualInterface(iface.name))
            continue;
        for (const QHostAddress &address : iface.ipv4Addresses) {
            const QString text = address.toString();
            if (text.count(QLatin1Char('.')) != 3)
                continue;
            const QString broadcast = networkPrefix(text) + QLatin1String(".255");
            if (!broadcasts.contains(broadcast))
                broadcasts.append(broadcast);
        }
    }
    qCDebug(lcDiscovery).noquote().nospace()
        << "[Discovery] Subnet broadcasts: [" << broadcasts.join(QLatin1String(", ")) << "]";
    return broadcasts;
}

bool DiscoveryService::_isVirtualInterface(const QString &name)
{
    static const QStringList markers {
        QStringLiteral("hyper-v"), QStringLiteral("hyperv"),   QStringLiteral("vethernet"),
        QStringLiteral("wsl"),     QStringLiteral("loopback"), QStringLiteral("virtualbox"),
        QStringLiteral("vmware"),  QStringLiteral("vpn"),      QStringLiteral("tap-"),
        QStringLiteral("tun"),     QStringLiteral("docker"),   QStringLiteral("br-"),
    };
    return isVirtualName(name, markers);
}

// Several instances on one machine (and tools listening in) share the port, so port reuse is
// tried first; the attempts are spaced because a socket of a just-ended run may still hold it.
void DiscoveryService::_bindSocket(int attempt)
{
    QString error;
    if (std::unique_ptr<QUdpSocket> socket = bindUdpSocket(m_limits.port, true, &error)) {
        qCDebug(lcDiscovery).noquote().nospace()
            << "[Discovery] UDP socket bound on port " << m_limits.port;
        _run(std::move(socket));
        return;
    }
    qCDebug(lcDiscovery).noquote().nospace()
        << "[Discovery] Bind attempt " << attempt << " failed: " << error;
    if (attempt < m_limits.bindAttempts) {
        QTimer::singleShot(m_limits.bindRetryDelay, this,
                           [this, attempt] { _bindSocket(attempt + 1); });
        return;
    }
    if (std::unique_ptr<QUdpSocket> socket = bindUdpSocket(m_limits.port, false, &error)) {
        qCDebug(lcDiscovery).noquote().nospace()
            << "[Discovery] UDP socket bound (reusePort=false fallback) on port " << m_limits.port;
        _run(std::move(socket));
        return;
    }
    qCDebug(lcDiscovery).noquote().nospace()
        << "[Discovery] FATAL: could not bind UDP socket: " << error;
    Q_EMIT startFailed(error);
}

void DiscoveryService::_run(std::unique_ptr<QUdpSocket> socket)
{
    m_socket = socket.release();
    m_socket->setParent(this);
    // The socket tells of new datagrams once until they are read; they are read readDelay later.
    connect(m_socket, &QUdpSocket::readyRead, this, [this] {
        if (!m_readTimer.isActive())
            m_readTimer.start();
    });
    _startBeaconing();
    _startCleanupTimer();
    Q_EMIT started();
}

void DiscoveryService::_sendTo(const QByteArray &bytes, const QString &address)
{
    QHostAddress destination;
    if (!m_socket || !destination.setAddress(address))
        return;
    // A destination without a route fails on its own; the others are still tried.
    m_socket->writeDatagram(bytes, destination, m_limits.port);
}

void DiscoveryService::_sendBeacon()
{
    if (!m_self || !m_socket)
        return;
    const QByteArray beacon = Beacon::encode(*m_self);
    _sendTo(beacon, limitedBroadcast);
    for (const QString &broadcast : std::as_const(m_subnetBroadcasts))
        _sendTo(beacon, broadcast);
}

// Each delayed beacon reads the own record when it runs, so a burst begun before a change
// carries the change from its next beacon on.
void DiscoveryService::_sendBeaconBurst()
{
    for (const std::chrono::milliseconds offset : std::as_const(m_limits.burstOffsets)) {
        if (offset.count() == 0)
            _sendBeacon();
        else
            QTimer::singleShot(offset, this, &DiscoveryService::_sendBeacon);
    }
}

void DiscoveryService::_startBeaconing()
{
    _sendBeaconBurst();
    m_beaconTimer.start(m_limits.beaconInterval);
}

void DiscoveryService::_onDatagram()
{
    while (m_socket->hasPendingDatagrams()) {
        // One byte more than a beacon may have tells an oversized datagram from a full one.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(maxBeaconBytes + 1);
        if (!datagram.isValid())
            return;
        if (datagram.data().size() <= maxBeaconBytes)
            _handleDatagram(datagram);
    }
}

// Anything that is not a well-formed beacon is dropped without a word: the port is open to
// whatever the LAN sends.
void DiscoveryService::_handleDatagram(const QNetworkDatagram &datagram)
{
    const std::optional<DeviceInfo> peer = Beacon::decode(datagram.data());
    if (!peer || (m_self && peer->id() == m_self->id()))
        return;
    const QString source = datagram.senderAddress().toString();
    if (!_isReachable(source)) {
        qCDebug(lcDiscovery).noquote().nospace()
            << "[Discovery] Ignoring unreachable peer " << printable(peer->name()) << " (" << source
            << ")";
        return;
    }
    if (_keepPeer(*peer))
        Q_EMIT changed();
}

// The name is cut to its bounded length (never inside a surrogate pair); a new peer in a full
// table takes the place of the peer heard least recently. Returns whether the peer is new or
// announces something else than it did before.
bool DiscoveryService::_keepPeer(const DeviceInfo &peer)
{
    QString name = peer.name();
    if (name.size() > maxPeerNameLength)
        name.truncate(name.at(maxPeerNameLength - 1).isHighSurrogate() ? maxPeerNameLength - 1
                                                                       : maxPeerNameLength);
    const DeviceInfo kept = peer.copyWith(name, {}, {});
    const auto known = m_peers.constFind(peer.id());
    const bool isNew = known == m_peers.cend();
    const bool news = isNew || !known->announcesSameAs(kept);
    if (isNew && m_peers.size() >= m_limits.maxPeers) {
        const auto oldest = std::min_element(
            m_peers.cbegin(), m_peers.cend(),
            [](const DeviceInfo &a, const DeviceInfo &b) { return a.lastSeen() < b.lastSeen(); });
        m_peers.erase(oldest);
    }
    m_peers.insert(peer.id(), kept);
    return news;
}

// A beacon that arrives from outside every network this instance broadcasts to (a virtual
// adapter's, say) names a peer that could not be reached back. An empty list filters nothing.
bool DiscoveryService::_isReachable(const QString &source) const
{
    if (m_subnetBroadcasts.isEmpty())
        return true;
    const QString prefix = networkPrefix(source);
    return std::any_of(
        m_subnetBroadcasts.cbegin(), m_subnetBroadcasts.cend(),
        [&prefix](const QString &broadcast) { return networkPrefix(broadcast) == prefix; });
}

void DiscoveryService::_startCleanupTimer()
{
    m_cleanupTimer.start(m_limits.cleanupInterval);
}

void DiscoveryService::_removeStalePeers()
{
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addMSecs(-m_limits.staleAge.count());
    QStringList staleIds;
    for (auto it = m_peers.cbegin(); it != m_peers.cend(); ++it) {
        if (it->lastSeen() < cutoff)
            staleIds.append(it.key());
    }
    if (staleIds.isEmpty())
        return;
    for (const QString &id : std::as_const(staleIds)) {
        qCDebug(lcDiscovery).noquote().nospace()
            << "[Discovery] Removing stale peer: " << printable(m_peers.take(id).name());
    }
    Q_EMIT changed();
}
