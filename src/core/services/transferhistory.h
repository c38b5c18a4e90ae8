// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

class KeyValueStore;
class QObject;
class TransferItem;

// The finished transfers kept across runs: the newest ones, newest first, each stored as the
// compact JSON text of its record under one key of the key-value store.
class TransferHistory
{
public:
    static constexpr qsizetype Limit = 100;

    explicit TransferHistory(KeyValueStore &store);

    // The stored items in stored order, as new items owned by parent. A text that cannot be
    // read into an item is skipped and logged; the others load.
    QList<TransferItem *> load(QObject *parent) const;
    // Replaces the stored list by the kept items of transfers. The write is done before this
    // returns, so writes land in the order they were made.
    void persist(const QList<TransferItem *> &transfers) const;

    // What the history holds of a transfer list: its first Limit finished items, in its order.
    // Anything that shows the history shows these, so that it never lists more than is stored.
    static QList<TransferItem *> kept(const QList<TransferItem *> &transfers);

private:
    KeyValueStore &m_store;
};
