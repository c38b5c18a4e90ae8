#include "app/models/sendbatchmodel.h"

#include "app/models/batchsummary.h"

SendBatchModel::SendBatchModel(QObject *parent)
    : TransferListModel(parent)
{ }

bool SendBatchModel::accepts(const TransferItem &) const
{
    return true;
}

void SendBatchModel::rowsChanged()
{
    const bool allDone = BatchSummary::of(records()).allDone;
    if (allDone == m_allDone)
        return;
    m_allDone = allDone;
    Q_EMIT allDoneChanged();
}
