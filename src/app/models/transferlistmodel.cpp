#include "transferlistmodel.h"

#include "models/transferitem.h"

#include <QSet>

TransferListModel::TransferListModel(QObject *parent)
    : KeyedListModel("transfers", parent)
{ }

QHash<int, QByteArray> TransferListModel::roleNames() const
{
    return {{RecordRole, "record"}, {TransferIdRole, "transferId"}};
}

QVariant TransferListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    auto *item = valueAt(index.row()).value<TransferItem *>();
    switch (role) {
    case RecordRole:
        return QVariant::fromValue(item);
    case TransferIdRole:
        return item ? item->id() : QString();
    default:
        return {};
    }
}

QList<TransferItem *> TransferListModel::records() const
{
    QList<TransferItem *> result;
    for (int row = 0; row < count(); ++row)
        result.append(valueAt(row).value<TransferItem *>());
    return result;
}

void TransferListModel::setTransfers(const QList<TransferItem *> &transfers)
{
    QStringList keys;
    QSet<QString> seen;
    QVariantList values;
    QList<TransferItem *> chosen;
    for (TransferItem *item : transfers) {
        if (!item || !accepts(*item) || seen.contains(item->id()))
            continue;
        seen.insert(item->id());
        keys.append(item->id());
        values.append(QVariant::fromValue(item));
        chosen.append(item);
    }
    setRows(keys, values);
    selected(chosen);
}

void TransferListModel::selected(const QList<TransferItem *> &) { }

void TransferListModel::read(const QVariant &list)
{
    setTransfers(list.value<QList<TransferItem *>>());
}
