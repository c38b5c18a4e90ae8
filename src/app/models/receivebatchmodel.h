#pragma once

#include "app/models/batchsummary.h"
#include "app/models/transferlistmodel.h"

// The records of one accepted incoming batch, as the receiving engine handed them over
// (setRecords), and where the batch stands as a whole: the receive screen. Records stay in the
// batch whatever their status.
class ReceiveBatchModel : public TransferListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int total READ total NOTIFY summaryChanged)
    Q_PROPERTY(int completed READ completed NOTIFY summaryChanged)
    Q_PROPERTY(bool allDone READ allDone NOTIFY summaryChanged)
    Q_PROPERTY(bool allCompleted READ allCompleted NOTIFY summaryChanged)
    Q_PROPERTY(bool anyCancelledOrFailed READ anyCancelledOrFailed NOTIFY summaryChanged)
    Q_PROPERTY(double overallProgress READ overallProgress NOTIFY summaryChanged)
    Q_PROPERTY(int percent READ percent NOTIFY summaryChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY summaryChanged)

public:
    enum class Phase {
        Receiving = int(BatchSummary::Phase::Receiving),
        Complete = int(BatchSummary::Phase::Complete),
        Interrupted = int(BatchSummary::Phase::Interrupted),
    };
    Q_ENUM(Phase)

    explicit ReceiveBatchModel(QObject *parent = nullptr);

    int total() const { return m_summary.total; }
    int completed() const { return m_summary.completed; }
    bool allDone() const { return m_summary.allDone; }
    bool allCompleted() const { return m_summary.allCompleted; }
    bool anyCancelledOrFailed() const { return m_summary.anyCancelledOrFailed; }
    double overallProgress() const { return m_summary.overallProgress; }
    int percent() const { return m_summary.percent; }
    Phase phase() const { return Phase(m_summary.phase); }

Q_SIGNALS:
    void summaryChanged();

protected:
    bool accepts(const TransferItem &item) const override;
    void rowsChanged() override;

private:
    BatchSummary m_summary;
};
