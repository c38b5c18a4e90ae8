#include "app/models/batchmodel.h"

BatchModel::BatchModel(QObject *parent)
    : TransferListModel(parent)
{
    m_speedTimer.setInterval(speedReadIntervalMs);
    connect(&m_speedTimer, &QTimer::timeout, this, &BatchModel::_readSpeed);
    _readSpeed();
}

bool BatchModel::accepts(const TransferItem &) const
{
    return true;
}

void BatchModel::rowsChanged()
{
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
