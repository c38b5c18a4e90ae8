/*
 * Accepts every record and recomputes the summary on each rowsChanged, signalling without
 * comparing it to the previous one.
 */
#include "app/models/receivebatchmodel.h"

#include "core/models/transferitem.h"

ReceiveBatchModel::ReceiveBatchModel(QObject *parent)
    : TransferListModel(parent)
{ }

bool ReceiveBatchModel::accepts(const TransferItem &) const
{
    return true;
}

void ReceiveBatchModel::rowsChanged()
{
    m_summary = BatchSummary::of(records());
    Q_EMIT summaryChanged();
}
