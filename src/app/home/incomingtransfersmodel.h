// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/transferfiltermodel.h"

// The incoming transfers that are waiting or running: the home screen's Receive tab. A
// transfer leaves the list as soon as it reaches a final status.
class IncomingTransfersModel : public TransferFilterModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit IncomingTransfersModel(QObject *parent = nullptr);

protected:
    bool accepts(const TransferItem &record) const override;
};
