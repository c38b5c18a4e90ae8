// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"
#include "core/services/peersource.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Turns what a person typed as the address of a receiver that broadcasts cannot reach (guest
// Wi-Fi, a VPN) into a device to send to: an IP address or a host name, and a port or nothing
// for the usual one. A host name is looked up without blocking the window, IPv4 addresses
// first. A peer heard announcing itself at that address and port is the device: it is sent to
// as its tile would be, encrypted to the certificate it announced and judged by its name. Any
// other address is a device named as typed, reached in the clear, since nothing says which
// certificate it would present.
class AddressTarget : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool looking READ looking NOTIFY lookingChanged)
    // The peers heard; none when unset.
    Q_PROPERTY(PeerSource *peers READ peers WRITE setPeers NOTIFY peersChanged)

public:
    using QObject::QObject;
    ~AddressTarget() override;

    bool looking() const { return m_lookup >= 0; }
    PeerSource *peers() const { return m_peers; }
    void setPeers(PeerSource *peers);

    // Looks host up; found() or failed() follows. A new call drops the lookup before it.
    Q_INVOKABLE void find(const QString &host, const QString &port);

Q_SIGNALS:
    void found(const DeviceInfo &device);
    void failed(const QString &message);
    void lookingChanged();
    void peersChanged();

private:
    void _abort();
    void _finish(const QString &host, quint16 port, const QList<QHostAddress> &addresses);
    std::optional<DeviceInfo> _heardAt(const QList<QHostAddress> &addresses, quint16 port) const;

    int m_lookup = -1;
    QPointer<PeerSource> m_peers;
};
