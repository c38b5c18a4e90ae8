// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/deviceidentity.h"
#include "core/services/discoveryservice.h"
#include "core/services/filetransferservice.h"
#include "core/services/settingsservice.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// One instance of the program in a test process, with an identity of its own in its folder, a
// free transfer port and short waits: the receiving or sending end of an encrypted batch.
class EncryptingPeer
{
public:
    static constexpr std::chrono::milliseconds headerLimit {500};

    // The header, and the handshake before it, must be done within limit.
    explicit EncryptingPeer(const QString &folder, std::chrono::milliseconds limit = headerLimit);
    EncryptingPeer(const EncryptingPeer &) = delete;
    EncryptingPeer &operator=(const EncryptingPeer &) = delete;

    // Starts the listener; false when it did not start.
    bool listen();
    // This device as a sender would see it at port.
    DeviceInfo self(quint16 port) const;
    QString saveFolder() const { return m_folder + QStringLiteral("/received"); }
    // The files saved so far, hidden ones and folders too.
    QStringList saved() const;
    // Whether the transfer service still holds anything of a connection: a handshake, a socket
    // or a receive.
    bool holdsConnections() const;

    DeviceIdentity identity;
    SettingsService settings;
    DiscoveryService discovery;
    FileTransferService service;
    // The certificate each request's sender presented, in order; the requests themselves end
    // with their batches.
    QStringList requests;
    bool acceptRequests = true;

private:
    QString m_folder;
};

// The identity kept in folder, made there at the first call.
std::optional<DeviceIdentity> identityIn(const QString &folder);
