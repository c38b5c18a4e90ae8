/*
 * Filters transfer records by final status alone, whatever their direction.
 */
#include "app/models/historymodel.h"

#include "core/models/transferitem.h"

HistoryModel::HistoryModel(QObject *parent)
    : TransferListModel(parent)
{ }

bool HistoryModel::accepts(const TransferItem &item) const
{
    return item.isFinal();
}
