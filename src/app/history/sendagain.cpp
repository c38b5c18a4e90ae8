// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/history/sendagain.h"

#include "core/models/transferitem.h"
#include "core/services/batchretry.h"
#include "core/services/transferprotocol.h"

#include <QDateTime>

SendAgain::SendAgain(QObject *parent)
    : QObject(parent)
    , m_files(new FileSourceList(this))
{ }

void SendAgain::setPeers(PeerSource *peers)
{
    if (m_peers == peers)
        return;
    m_peers = peers;
    Q_EMIT peersChanged();
}

bool SendAgain::prepare(const QVariantList &records)
{
    QList<TransferItem *> batch;
    for (const QVariant &value : records) {
        if (auto *record = value.value<TransferItem *>())
            batch.append(record);
    }
    const BatchRetry again = BatchRetry::of(batch);
    m_files->clear();
    m_files->mergeFiles(again.files);
    m_target = again.files.isEmpty() ? DeviceInfo() : _targetOf(*batch.first());
    m_notice = again.files.isEmpty() && !again.leftOut.isEmpty()
        ? QStringLiteral("None of these files are there any more")
        : again.leftOutNotice();
    Q_EMIT prepared();
    return !again.files.isEmpty();
}

DeviceInfo SendAgain::_targetOf(const TransferItem &record) const
{
    const QList<DeviceInfo> heard = m_peers ? m_peers->peers() : QList<DeviceInfo> {};
    const DeviceInfo *byName = nullptr;
    const DeviceInfo *byAddress = nullptr;
    int atAddress = 0;
    for (const DeviceInfo &peer : heard) {
        const bool sameAddress = peer.ip() == record.peerIp();
        if (peer.name() == record.peerName() && (!byName || sameAddress))
            byName = &peer;
        if (sameAddress) {
            byAddress = &peer;
            ++atAddress;
        }
    }
    if (byName)
        return *byName;
    // Two devices at one address (two instances on one machine) are not told apart by it.
    if (atAddress == 1)
        return *byAddress;
    const quint16 port = TransferProtocol::port;
    return DeviceInfo(record.peerIp() + u':' + QString::number(port), record.peerName(),
                      record.peerIp(), port, QDateTime::currentDateTime(), true, QString());
}
