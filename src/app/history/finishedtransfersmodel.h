// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/transferfiltermodel.h"

// The transfers that have ended, whichever way, newest first: what the history is made of.
class FinishedTransfersModel : public TransferFilterModel
{
    Q_OBJECT

public:
    explicit FinishedTransfersModel(QObject *parent = nullptr);

protected:
    bool accepts(const TransferItem &record) const override { return record.isFinal(); }
};
