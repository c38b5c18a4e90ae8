// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transferrecordsource.h"

void TransferRecordSource::announceInserted(int first, const QList<TransferItem *> &records)
{
    if (records.isEmpty())
        return;
    for (TransferItem *record : records)
        connect(record, &TransferItem::changed, this,
                [this, record] { Q_EMIT recordChanged(record); });
    Q_EMIT recordsInserted(first, records);
}

void TransferRecordSource::announceRemoved(const QList<TransferItem *> &records)
{
    if (records.isEmpty())
        return;
    for (TransferItem *record : records)
        disconnect(record, &TransferItem::changed, this, nullptr);
    Q_EMIT recordsRemoved(records);
}
