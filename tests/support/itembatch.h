// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QtGlobal>

class TransferItem;

// A batch of pending records that the test owns, all of one size and named a0.bin, a1.bin, …:
// the list that the code under test takes, with the records behind it.
class ItemBatch
{
    Q_DISABLE_COPY_MOVE(ItemBatch)

public:
    ItemBatch(int count, qint64 size);

    const QList<TransferItem *> &items() const { return m_items; }
    TransferItem *operator[](qsizetype index) const { return m_items[index]; }

    // Ends the record as a completed file, with all its bytes.
    static void complete(TransferItem *item);

private:
    QObject m_owner;
    QList<TransferItem *> m_items;
};
