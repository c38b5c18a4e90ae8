// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

// Waits for the first byte of a newly accepted connection and tells from it, without taking
// it, whether the peer begins a TLS handshake or the plain protocol's header. A TLS record of
// a handshake begins with 0x16; a plain header cannot, since its first four bytes would declare
// a sender name of more than 350 MB.
//
// Emits decided() once: with Plain also when the connection ended or failed before a byte came
// (the plain path reports that as it always did), with Silent when nothing came within the
// limit. The descriptor stays open and the caller's either way.
class TransportProbe : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TransportProbe)

public:
    enum class Transport {
        Plain,
        Tls,
        Silent,
    };

    static constexpr char tlsHandshakeByte = 0x16;

    TransportProbe(qintptr descriptor, std::chrono::milliseconds limit, QObject *parent = nullptr);

    static Transport transportOf(char firstByte);

Q_SIGNALS:
    void decided(TransportProbe::Transport transport);

private:
    void _onReadable();
    void _decide(Transport transport);

    QSocketNotifier m_notifier;
    QTimer m_timer;
};
