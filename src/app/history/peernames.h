// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class TransferItem;

// The names of devices by their address, for records that name their peer by its address: a send
// to an address that a person typed is recorded under what was typed, and is shown under the
// device's name once that is known. Discovery's peers say it first, as they are now; else the
// newest record that gave the device at that address a name of its own. The list is looked
// through only for the records that need it, and once for each address.
class PeerNames
{
public:
    PeerNames(const QList<DeviceInfo> &peers, const QList<TransferItem *> &transfers);

    // The name the record gives its peer, or the known name of the device when that is the
    // peer's address.
    QString shown(const TransferItem &record) const;

private:
    QString _recordedName(const QString &ip) const;

    QList<TransferItem *> m_transfers;
    QHash<QString, QString> m_heard;
    // Addresses where discovery hears two devices (two instances on one machine): the record
    // holds no port that would tell them apart, so the address stays as it is.
    QSet<QString> m_shared;
    mutable QHash<QString, QString> m_recorded;
};
