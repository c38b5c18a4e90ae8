/*
 * Three events compete to end the wait: the report of the ids, the time-out and the destruction of
 * the request. Each leads to _end(), where the first one wins and the rest are ignored. An object
 * serves one wait, as m_started is never reset.
 */
#include "transferidswait.h"

#include "models/incomingrequest.h"

TransferIdsWait::TransferIdsWait(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { _end(std::nullopt); });
}

void TransferIdsWait::setTimeout(int milliseconds)
{
    if (m_timeout == milliseconds)
        return;
    m_timeout = milliseconds;
    Q_EMIT timeoutChanged();
}

void TransferIdsWait::start(IncomingRequest *request)
{
    if (m_started)
        return;
    m_started = true;
    m_request = request;
    if (!request) {
        // Queued, so that the signal comes after start() has returned to its caller.
        QMetaObject::invokeMethod(
            this, [this] { _end(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    if (const std::optional<QStringList> ids = request->transferIds()) {
        QMetaObject::invokeMethod(
            this, [this, ids] { _end(ids); }, Qt::QueuedConnection);
        return;
    }
    connect(request, &IncomingRequest::transferIdsReported, this,
            [this](const QStringList &ids) { _end(ids); });
    connect(request, &QObject::destroyed, this, [this] { _end(std::nullopt); });
    // The time-out is read here; changing it later does not affect a running wait.
    m_timer.start(m_timeout);
}

void TransferIdsWait::_end(const std::optional<QStringList> &ids)
{
    if (m_ended)
        return;
    m_ended = true;
    m_timer.stop();
    // The pointer is null once the request has been destroyed.
    if (m_request)
        disconnect(m_request, nullptr, this, nullptr);
    if (ids)
        Q_EMIT arrived(*ids);
    else
        Q_EMIT gaveUp();
}
