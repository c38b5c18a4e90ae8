#include "receivebatchmodel.h"

#include "models/transferitem.h"

ReceiveBatchModel::ReceiveBatchModel(QObject *parent)
    : TransferListModel(parent)
{ }

void ReceiveBatchModel::setBatchIds(const QStringList &ids)
{
    if (m_batchIds == ids)
        return;
    m_batchIds = ids;
    m_idSet = QSet<QString>(ids.cbegin(), ids.cend());
    Q_EMIT batchIdsChanged();
    refresh();
}

bool ReceiveBatchModel::accepts(const TransferItem &item) const
{
    return m_idSet.isEmpty() ? !source() : m_idSet.contains(item.id());
}

void ReceiveBatchModel::rowsChanged()
{
    m_summary = BatchSummary::of(records());
    Q_EMIT summaryChanged();
}
