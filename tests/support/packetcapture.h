// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// tcpdump on one host's end of a link, writing every packet that matches a filter to a file:
// what anyone on the network could read of a transfer.
class PacketCapture
{
public:
    // The size of the file's own header, which an empty capture holds alone.
    static constexpr qsizetype headerBytes = 24;

    // Starts tcpdump through wrapper (the command that runs it inside the host) on interface.
    PacketCapture(const QStringList &wrapper, const QString &interface, const QString &path,
                  const QString &filter);
    ~PacketCapture();
    PacketCapture(const PacketCapture &) = delete;
    PacketCapture &operator=(const PacketCapture &) = delete;

    // Waits until tcpdump says that it listens, which it does once it captures.
    bool started();
    // Stops the capture and returns the file: its header and every packet. Empty when the
    // system dropped packets that the capture should hold.
    QByteArray stop();

private:
    QString m_path;
    QProcess m_process;
    QByteArray m_said;
};
