// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/history/finishedtransfersmodel.h"

FinishedTransfersModel::FinishedTransfersModel(QObject *parent)
    : TransferFilterModel(parent)
{ }
