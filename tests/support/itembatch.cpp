// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/itembatch.h"

#include "core/models/transferitem.h"

ItemBatch::ItemBatch(int count, qint64 size)
{
    m_items.reserve(count);
    for (int i = 0; i < count; ++i) {
        m_items.append(new TransferItem(
            {
                .id = TransferItem::newId(),
                .fileName = QStringLiteral("a%1.bin").arg(i),
                .fileSize = size,
                .peerName = QStringLiteral("Alder"),
                .peerIp = QStringLiteral("10.0.0.1"),
            },
            &m_owner));
    }
}

void ItemBatch::complete(TransferItem *item)
{
    item->setStatus(TransferStatus::completed);
    item->setBytesTransferred(item->fileSize());
}
