// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/encryptingpeer.h"

#include "core/models/incomingrequest.h"
#include "core/services/keyvaluestore.h"
#include "core/services/receivesession.h"
#include "core/services/tlshandshake.h"
#include "core/services/transportprobe.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpSocket>

#include <memory>

using namespace std::chrono_literals;

namespace {

DiscoveryLimits silentDiscovery()
{
    DiscoveryLimits limits;
    limits.port = 0;
    limits.bindAttempts = 1;
    return limits;
}

} // namespace

std::optional<DeviceIdentity> identityIn(const QString &folder)
{
    QString error;
    return DeviceIdentity::loadOrCreate(folder, &error);
}

EncryptingPeer::EncryptingPeer(const QString &folder, std::chrono::milliseconds limit)
    : identity(*identityIn(folder))
    , settings(std::make_unique<KeyValueStore>(folder + QStringLiteral("/store.ini")))
    , discovery(silentDiscovery(), [] { return NetworkInterfaceList(); })
    , service(&discovery, &settings)
    , m_folder(folder)
{
    TransferServiceLimits limits;
    limits.port = 0;
    limits.receive.header = limit;
    limits.send.decision = 5s;
    service.setLimits(limits);
    service.setIdentity(identity);
    service.setSaveFolderOverride(saveFolder());
    QObject::connect(&service, &FileTransferService::incomingRequest, &service,
                     [this](IncomingRequest *request) {
                         requests.append(request->peerFingerprint());
                         if (acceptRequests)
                             request->accept();
                     });
}

bool EncryptingPeer::listen()
{
    QSignalSpy initialized(&service, &FileTransferService::initialized);
    service.initialize(self(0));
    return initialized.size() == 1 || initialized.wait(5000);
}

DeviceInfo EncryptingPeer::self(quint16 port) const
{
    return {QStringLiteral("id"),         QStringLiteral("Desk"),
            QStringLiteral("127.0.0.1"),  port,
            QDateTime::currentDateTime(), true,
            QStringLiteral("linux"),      false,
            identity.fingerprint()};
}

QStringList EncryptingPeer::saved() const
{
    return QDir(saveFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool EncryptingPeer::holdsConnections() const
{
    return !service.findChildren<TransportProbe *>().isEmpty()
        || !service.findChildren<TlsHandshake *>().isEmpty()
        || !service.findChildren<QTcpSocket *>().isEmpty()
        || !service.findChildren<ReceiveSession *>().isEmpty();
}
