/*
 * Accepts every record and reduces the batch summary to two flags.
 */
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
    const BatchSummary summary = BatchSummary::of(records());
    const bool interrupted = summary.phase == BatchSummary::Phase::Interrupted;
    // Progress alone changes neither flag, so it sends no signal; one signal serves both
    // properties.
    if (summary.allDone == m_allDone && interrupted == m_interrupted)
        return;
    m_allDone = summary.allDone;
    m_interrupted = interrupted;
    Q_EMIT allDoneChanged();
}
