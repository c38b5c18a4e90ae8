// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/home/incomingtransfersmodel.h"

#include "core/models/transferitem.h"

IncomingTransfersModel::IncomingTransfersModel(QObject *parent)
    : TransferFilterModel(parent)
{ }

bool IncomingTransfersModel::accepts(const TransferItem &record) const
{
    return record.direction() == TransferDirection::receiving
        && (record.status() == TransferStatus::inProgress
            || record.status() == TransferStatus::pending);
}
