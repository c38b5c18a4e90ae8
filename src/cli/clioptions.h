// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/transferprotocol.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>

// What the command line asked for, checked and with its defaults filled in.
struct CliOptions
{
    enum class Command {
        Send,
        Receive,
        Peers,
        Devices,
    };

    Command command = Command::Send;
    // Overrides the settings' device name for this run; empty keeps it.
    QString name;
    // Prints the core's debug and info log lines, which are off otherwise.
    bool verbose = false;
    // Prints errors only: no progress, no summaries, no notes. Questions are still asked.
    bool quiet = false;
    // send: in the clear, without listening for the receiver's beacon; receive: announce no
    // certificate and take only batches in the clear.
    bool plain = false;

    // send
    QString host;
    quint16 port = TransferProtocol::port;
    QStringList paths;
    // Announce each file of a folder with its folders, even though the receiver was not heard
    // saying that it takes them.
    bool keepFolders = false;
    // The receiver must present the certificate with this fingerprint; no beacon is awaited.
    QString fingerprint;
    // Sends again the files of this user's last batch sent that did not arrive, instead of
    // paths; without a host, to the address that batch went to.
    bool retry = false;
    // How long to listen for the receiver's beacon otherwise.
    std::chrono::milliseconds beaconWait = std::chrono::seconds(3);

    // receive (port above is the listening port)
    QString directory;
    bool acceptAll = false;
    bool once = false;

    // peers
    int waitMilliseconds = 3000;
    bool json = false;

    // devices: the remembered device to forget; empty lists them all.
    QString forgetName;
};
