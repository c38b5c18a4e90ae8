// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Turns what a person typed as the address of a receiver that broadcasts cannot reach (guest
// Wi-Fi, a VPN) into a device to send to: an IP address or a host name, and a port or nothing
// for the usual one. A host name is looked up without blocking the window, IPv4 addresses
// first. The device is named as typed; nothing about it is known until it answers.
class AddressTarget : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool looking READ looking NOTIFY lookingChanged)

public:
    using QObject::QObject;
    ~AddressTarget() override;

    bool looking() const { return m_lookup >= 0; }

    // Looks host up; found() or failed() follows. A new call drops the lookup before it.
    Q_INVOKABLE void find(const QString &host, const QString &port);

Q_SIGNALS:
    void found(const DeviceInfo &device);
    void failed(const QString &message);
    void lookingChanged();

private:
    void _abort();
    void _finish(const QString &host, quint16 port, const QList<QHostAddress> &addresses);

    int m_lookup = -1;
};
