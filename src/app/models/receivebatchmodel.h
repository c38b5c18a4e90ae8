#pragma once

#include "batchsummary.h"
#include "transferlistmodel.h"

#include <QSet>

// The records of one accepted incoming batch, and where the batch stands as a whole: the
// receive screen. The batch is either given with setRecords, or picked from the source's list
// by the ids the receiving engine reported, in the list's order.
class ReceiveBatchModel : public TransferListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList batchIds READ batchIds WRITE setBatchIds NOTIFY batchIdsChanged)
    Q_PROPERTY(int total READ total NOTIFY summaryChanged)
    Q_PROPERTY(int completed READ completed NOTIFY summaryChanged)
    Q_PROPERTY(bool allDone READ allDone NOTIFY summaryChanged)
    Q_PROPERTY(bool allCompleted READ allCompleted NOTIFY summaryChanged)
    Q_PROPERTY(bool anyCancelledOrFailed READ anyCancelledOrFailed NOTIFY summaryChanged)
    Q_PROPERTY(double overallProgress READ overallProgress NOTIFY summaryChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY summaryChanged)

public:
    enum class Phase {
        Receiving = int(BatchSummary::Phase::Receiving),
        Complete = int(BatchSummary::Phase::Complete),
        Interrupted = int(BatchSummary::Phase::Interrupted),
    };
    Q_ENUM(Phase)

    explicit ReceiveBatchModel(QObject *parent = nullptr);

    QStringList batchIds() const { return m_batchIds; }
    void setBatchIds(const QStringList &ids);

    int total() const { return m_summary.total; }
    int completed() const { return m_summary.completed; }
    bool allDone() const { return m_summary.allDone; }
    bool allCompleted() const { return m_summary.allCompleted; }
    bool anyCancelledOrFailed() const { return m_summary.anyCancelledOrFailed; }
    double overallProgress() const { return m_summary.overallProgress; }
    Phase phase() const { return Phase(m_summary.phase); }

Q_SIGNALS:
    void batchIdsChanged();
    void summaryChanged();

protected:
    // Without ids, every record given with setRecords (and nothing from a source).
    bool accepts(const TransferItem &item) const override;
    void rowsChanged() override;

private:
    QStringList m_batchIds;
    QSet<QString> m_idSet;
    BatchSummary m_summary;
};
