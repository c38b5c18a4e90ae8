// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/transferlistmodel.h"
#include "core/models/batchprogress.h"
#include "core/models/incomingrequest.h"

#include <QTimer>

#include <optional>

// The records of one batch, in its order, as the engine handed them over (setRecords, or follow
// for a request as it is accepted), and where the batch stands as a whole: the send and the
// receive screen show its batch line above one card per file. Records stay in the batch
// whatever their status. The speed and the time left move on with time alone: while the batch
// moves they are read again as often as the rows' own.
class BatchModel : public TransferListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int total READ total NOTIFY summaryChanged)
    Q_PROPERTY(int completed READ completed NOTIFY summaryChanged)
    Q_PROPERTY(bool allDone READ allDone NOTIFY summaryChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY summaryChanged)
    Q_PROPERTY(double overallProgress READ overallProgress NOTIFY summaryChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY summaryChanged)
    // The heading of the batch once it has ended; empty while it runs.
    Q_PROPERTY(QString endTitle READ endTitle NOTIFY summaryChanged)
    Q_PROPERTY(QString filesLabel READ filesLabel NOTIFY summaryChanged)
    Q_PROPERTY(QString bytesLabel READ bytesLabel NOTIFY summaryChanged)
    Q_PROPERTY(QString percentLabel READ percentLabel NOTIFY summaryChanged)
    Q_PROPERTY(QString speedLabel READ speedLabel NOTIFY speedChanged)
    Q_PROPERTY(QString remainingLabel READ remainingLabel NOTIFY speedChanged)

public:
    // Running until every file has ended; then complete when all arrived, else interrupted.
    enum class Phase {
        Running = int(BatchSummary::Phase::Running),
        Complete = int(BatchSummary::Phase::Complete),
        Interrupted = int(BatchSummary::Phase::Interrupted),
    };
    Q_ENUM(Phase)

    static constexpr int speedReadIntervalMs = labelIntervalMs;

    explicit BatchModel(QObject *parent = nullptr);

    int total() const { return m_progress.summary().total; }
    int completed() const { return m_progress.summary().completed; }
    bool allDone() const { return m_progress.summary().allDone; }
    bool moving() const { return m_progress.isMoving(); }
    double overallProgress() const { return m_progress.summary().overallProgress; }
    Phase phase() const { return Phase(m_progress.summary().phase); }
    QString endTitle() const { return endTitleOf(phase()); }
    // "Transfer Complete" when every file arrived, "Transfer Interrupted" when one did not, as
    // both the send and the receive screen head an ended batch; empty while it runs.
    static QString endTitleOf(Phase phase);
    QString filesLabel() const { return m_progress.filesLabel(); }
    QString bytesLabel() const { return m_progress.bytesLabel(); }
    QString percentLabel() const { return m_progress.percentLabel(); }
    QString speedLabel() const { return m_speedLabel; }
    QString remainingLabel() const { return m_remainingLabel; }

    // The batch of request, accepted a moment ago, newest file first as the transfer list holds
    // it. Until the receiving engine has made the records (for a batch of many files that takes
    // a while) the batch counts the request's files and bytes, none of them received yet; a
    // receive that ends before it made any record (the save folder could not be made) ends the
    // batch with none received.
    Q_INVOKABLE void follow(IncomingRequest *request);

Q_SIGNALS:
    void summaryChanged();
    void speedChanged();

protected:
    void rowsChanged() override;

private:
    void _readSpeed();
    void _takeReported(const QList<TransferItem *> &records);

    BatchProgress m_progress;
    // The followed request as announced, shown while the batch has no records.
    std::optional<BatchSummary> m_announced;
    QString m_speedLabel;
    QString m_remainingLabel;
    QTimer m_speedTimer;
};
