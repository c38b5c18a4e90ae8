// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/home/incomingtransfersmodel.h"

#include "core/models/transferitem.h"

IncomingTransfersModel::IncomingTransfersModel(QObject *parent)
    : TransferListModel(parent)
{ }

bool IncomingTransfersModel::accepts(const TransferItem &item) const
{
    return item.direction() == TransferDirection::receiving
        && (item.status() == TransferStatus::inProgress
            || item.status() == TransferStatus::pending);
}
