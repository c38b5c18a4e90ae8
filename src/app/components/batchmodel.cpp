// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/batchmodel.h"

BatchModel::BatchModel(QObject *parent)
    : TransferListModel(parent)
{
    m_speedTimer.setInterval(speedReadIntervalMs);
    connect(&m_speedTimer, &QTimer::timeout, this, &BatchModel::_readSpeed);
    _readSpeed();
}

void BatchModel::follow(IncomingRequest *request)
{
    if (!request)
        return;
    m_announced = BatchSummary::announced(int(request->fileCount()), request->totalSize(), false);
    if (const std::optional<QList<TransferItem *>> batch = request->batch()) {
        _takeReported(*batch);
        return;
    }
    connect(request, &IncomingRequest::batchReported, this, &BatchModel::_takeReported,
            Qt::SingleShotConnection);
    rowsChanged();
}

QString BatchModel::endTitleOf(Phase phase)
{
    switch (phase) {
    case Phase::Complete:
        return QStringLiteral("Transfer Complete");
    case Phase::Interrupted:
        return QStringLiteral("Transfer Interrupted");
    case Phase::Running:
        break;
    }
    return {};
}

void BatchModel::rowsChanged()
{
    if (m_announced && records().isEmpty())
        m_progress.update(*m_announced);
    else
        m_progress.update(records());
    Q_EMIT summaryChanged();
    _readSpeed();
    if (!moving())
        m_speedTimer.stop();
    else if (!m_speedTimer.isActive())
        m_speedTimer.start();
}

void BatchModel::_readSpeed()
{
    const QString speed = m_progress.speedLabel();
    const QString remaining = m_progress.remainingLabel();
    if (speed == m_speedLabel && remaining == m_remainingLabel)
        return;
    m_speedLabel = speed;
    m_remainingLabel = remaining;
    Q_EMIT speedChanged();
}

void BatchModel::_takeReported(const QList<TransferItem *> &records)
{
    // The receive ended before it made a record: the batch is over, nothing received.
    if (records.isEmpty())
        m_announced = BatchSummary::announced(m_announced->total, m_announced->bytesTotal, true);
    // Newest first, as the transfer list holds a received batch and the home screen's Receive
    // tab shows it: the batch's last file on top.
    setRecords(QList<TransferItem *>(records.crbegin(), records.crend()));
}
