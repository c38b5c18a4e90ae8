// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"

#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <chrono>
#include <memory>

// Hears the beacons on the discovery port, without announcing anything, until it hears the
// one of the device at an address and port, or the wait runs out. A program that only sends
// learns from it whether the receiver encrypts and with which certificate.
class BeaconListener : public QObject
{
    Q_OBJECT

public:
    explicit BeaconListener(QObject *parent = nullptr);

    // Ends with exactly one heard() or nothingHeard().
    void listenFor(const QString &ip, quint16 port, std::chrono::milliseconds wait);

Q_SIGNALS:
    void heard(const DeviceInfo &device);
    void nothingHeard();

private:
    void _onDatagrams();
    void _end();

    std::unique_ptr<QUdpSocket> m_socket;
    QTimer m_wait;
    QString m_ip;
    quint16 m_port = 0;
};
