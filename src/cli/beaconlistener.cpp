// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/beaconlistener.h"

#include "core/models/beacon.h"
#include "core/services/discoverylimits.h"
#include "core/services/discoveryservice.h"
#include "core/services/udpsocketbinding.h"

#include <QNetworkDatagram>

BeaconListener::BeaconListener(QObject *parent)
    : QObject(parent)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, [this] {
        _end();
        Q_EMIT nothingHeard();
    });
}

// With port reuse, as the discovery service binds, so that a receiving copy on this machine
// and this listener both hear every beacon. A port that cannot be bound leaves nothing to hear.
void BeaconListener::listenFor(const QString &ip, quint16 port, std::chrono::milliseconds wait)
{
    m_ip = ip;
    m_port = port;
    QString error;
    m_socket = bindUdpSocket(DiscoveryLimits().port, true, &error);
    if (!m_socket) {
        QTimer::singleShot(0, this, &BeaconListener::nothingHeard);
        return;
    }
    connect(m_socket.get(), &QUdpSocket::readyRead, this, &BeaconListener::_onDatagrams);
    m_wait.start(wait);
}

void BeaconListener::_onDatagrams()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram =
            m_socket->receiveDatagram(DiscoveryService::maxBeaconBytes + 1);
        if (datagram.data().size() > DiscoveryService::maxBeaconBytes)
            continue;
        const std::optional<DeviceInfo> device = Beacon::decode(datagram.data());
        if (device && device->ip() == m_ip && device->port() == m_port) {
            _end();
            Q_EMIT heard(*device);
            return;
        }
    }
}

// Also from inside the socket's own signal: it is let go of later, not deleted under it.
void BeaconListener::_end()
{
    m_wait.stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket.release()->deleteLater();
    }
}
