// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"
#include "core/services/discoverylimits.h"
#include "core/services/networkinterfaces.h"
#include "core/services/peersource.h"

#include <QHash>
#include <QStringList>
#include <QTimer>

#include <optional>

class QNetworkDatagram;
class QUdpSocket;

// Finds other instances on the LAN without a server. One UDP socket broadcasts the own record as
// a beacon every beaconInterval and in bursts after every change, and hears the beacons of the
// others; from them it keeps the peer table, dropping peers silent for longer than staleAge.
// changed() is emitted when a beacon brings a new peer or changes what a known one announces,
// after stale peers are removed and by forceRefresh, and by nothing else: a beacon that repeats
// what its peer announced before only renews the peer's lastSeen, so that on a network of many
// devices a screen showing the peers has nothing to redo every few milliseconds.
class DiscoveryService : public PeerSource
{
    Q_OBJECT
    Q_PROPERTY(QList<DeviceInfo> peers READ peers NOTIFY changed)
    Q_DISABLE_COPY_MOVE(DiscoveryService)

public:
    explicit DiscoveryService(QObject *parent = nullptr);
    DiscoveryService(const DiscoveryLimits &limits, NetworkInterfaceLister interfaces,
                     QObject *parent = nullptr);

    // Stores the own record, builds the broadcast list, binds the socket (retrying), then starts
    // beaconing and the stale-peer check. Ends with started(), or with startFailed() when no bind
    // succeeded, in which case nothing else runs. Called once.
    void start(const DeviceInfo &self);
    // Every peer heard, sorted by name in UTF-16 code unit order, and peers of one name by id:
    // the same peers come in the same order whenever they are read and in every run.
    QList<DeviceInfo> peers() const override;
    // Announces a change of the own receiving flag with a burst; nothing when it is unchanged or
    // before start.
    void setReceivingMode(bool receiving) override;
    // Replaces the own record and announces it with a burst. The receiving flag stays what
    // setReceivingMode() last made it: the caller's copy of the record may be older than that.
    void updateSelf(const DeviceInfo &self);
    void announceSelf();
    // Rebuilds the broadcast list, forgets every peer (they return with their next beacons),
    // notifies and sends a burst.
    void forceRefresh() override;

    // The longest peer name kept, in UTF-16 code units; a longer one is cut. Far above any name
    // a person gives a device, it bounds what a peer can make this instance hold.
    static constexpr qsizetype maxPeerNameLength = 1024;
    // The largest datagram read as a beacon. A beacon holds the 9-byte prefix, the six members'
    // keys, quotes and separators (about 60 bytes), the values other than the name (an id of 16
    // characters, an address of at most 15, a port of at most 5 digits, "false" and a platform
    // word: under 60 bytes) and the name, whose every UTF-16 code unit takes at most 6 bytes
    // (the escape \uXXXX). With a name of maxPeerNameLength units that is at most 6,273 bytes;
    // 8 KiB leaves room for a longer platform word. The capabilities after the six members take
    // at most 87 more: ,"folders":true and ,"tls":"..." with its 64 hex digits. Anything larger
    // is not a beacon whose name would be kept whole and is dropped unread.
    static constexpr qint64 maxBeaconBytes = 8 * 1024 + 128;

    // 16 lowercase hex digits from 8 bytes of the system's secure random source.
    static QString generateId();
    // The directed broadcast address a.b.c.255 of every address of every non-virtual interface,
    // whatever its netmask, without duplicates, in the platform's order. Logs the result.
    static QStringList fetchSubnetBroadcasts(const NetworkInterfaceList &interfaces);

Q_SIGNALS:
    void started();
    void startFailed(const QString &error);

private:
    static bool _isVirtualInterface(const QString &name);
    void _bindSocket(int attempt);
    void _run(std::unique_ptr<QUdpSocket> socket);
    void _sendTo(const QByteArray &bytes, const QString &address);
    void _sendBeacon();
    void _sendBeaconBurst();
    void _startBeaconing();
    void _onDatagram();
    void _handleDatagram(const QNetworkDatagram &datagram);
    bool _isReachable(const QString &source) const;
    bool _keepPeer(const DeviceInfo &peer);
    void _startCleanupTimer();
    void _removeStalePeers();

    DiscoveryLimits m_limits;
    NetworkInterfaceLister m_interfaces;
    QUdpSocket *m_socket = nullptr;
    std::optional<DeviceInfo> m_self;
    QStringList m_subnetBroadcasts;
    QHash<QString, DeviceInfo> m_peers;
    QTimer m_beaconTimer;
    QTimer m_cleanupTimer;
    QTimer m_readTimer;
};
