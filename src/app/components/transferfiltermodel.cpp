// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/transferfiltermodel.h"

TransferFilterModel::TransferFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    connect(&m_all, &TransferListModel::sourceChanged, this, &TransferFilterModel::sourceChanged);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &TransferFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &TransferFilterModel::countChanged);
    setSourceModel(&m_all);
}

// The list goes before the proxy's own part: the proxy lets go of it first.
TransferFilterModel::~TransferFilterModel()
{
    setSourceModel(nullptr);
}

QList<TransferItem *> TransferFilterModel::records(int most) const
{
    QList<TransferItem *> records;
    const int rows = std::min(rowCount(), most);
    records.reserve(rows);
    for (int row = 0; row < rows; ++row)
        records.append(m_all.recordAt(mapToSource(index(row, 0)).row()));
    return records;
}

bool TransferFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return accepts(*m_all.recordAt(sourceRow));
}
