// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/send/sendflow.h"

#include "core/services/batchretry.h"
#include "core/services/sendsession.h"
#include "core/services/transferrecordsource.h"
#include "core/services/truststore.h"
#include "core/utils/formatcount.h"

SendFlow::SendFlow(QObject *parent)
    : QObject(parent)
    , m_batch(new BatchModel(this))
{
    m_decisionTick.setSingleShot(true);
    m_decisionTick.setTimerType(Qt::PreciseTimer);
    connect(&m_decisionTick, &QTimer::timeout, this, &SendFlow::_nextDecisionTick);
}

TransferRecordSource *SendFlow::transferService() const
{
    return m_service.data();
}

void SendFlow::setTransferService(TransferRecordSource *service)
{
    if (m_service == service)
        return;
    if (m_service && m_service->trustStore())
        disconnect(m_service->trustStore(), nullptr, this, nullptr);
    m_service = service;
    if (m_service && m_service->trustStore())
        connect(m_service->trustStore(), &TrustStore::changed, this, &SendFlow::trustChanged);
    Q_EMIT transferServiceChanged();
    Q_EMIT trustChanged();
}

void SendFlow::setTarget(const DeviceInfo &target)
{
    m_target = target;
    Q_EMIT targetChanged();
    Q_EMIT trustChanged();
}

QString SendFlow::trustMark() const
{
    const auto trust = _targetTrust();
    return trust ? trust->markText() : QString();
}

bool SendFlow::trustWarns() const
{
    const auto trust = _targetTrust();
    return trust && trust->warns();
}

QString SendFlow::retryLabel() const
{
    if (m_retryCount == 0)
        return {};
    return m_retryCount == 1 ? QStringLiteral("Retry File")
                             : QStringLiteral("Retry %1 Files").arg(formatCount(m_retryCount));
}

void SendFlow::send(SendFileListModel *files)
{
    if (!_canSend(files))
        return;
    if (trustWarns())
        Q_EMIT warningToConfirm(trustMark());
    else
        _start(files->files());
}

void SendFlow::sendDespiteWarning(SendFileListModel *files)
{
    if (_canSend(files))
        _start(files->files());
}

QString SendFlow::retry()
{
    if (!m_service || m_retryCount == 0 || m_sending)
        return {};
    const BatchRetry again = BatchRetry::of(m_batch->records());
    if (again.files.isEmpty()) {
        m_retryCount = 0;
        Q_EMIT stateChanged();
    } else {
        _start(again.files);
    }
    return again.leftOutNotice();
}

bool SendFlow::_canSend(const SendFileListModel *files) const
{
    return m_service && files && files->count() > 0 && !m_sending;
}

void SendFlow::_start(QList<FileSource> files)
{
    m_job = m_service->sendFiles(m_target, std::move(files));
    if (!m_job)
        return;
    m_sending = true;
    m_done = false;
    m_retryCount = 0;
    m_batch->setRecords(m_job->items());
    connect(m_job, &SendSession::awaitingDecision, this, &SendFlow::_onAwaitingDecision);
    connect(m_job, &SendSession::accepted, this, &SendFlow::_stopAwaitingDecision);
    connect(m_job, &SendSession::finished, this, &SendFlow::_onSendFinished);
    Q_EMIT stateChanged();
}

void SendFlow::cancel()
{
    if (m_job && m_sending)
        m_job->cancel();
}

int SendFlow::decisionSecondsLeft() const
{
    if (!awaitingDecision())
        return 0;
    // Whole seconds, rounded up: "1" until the very end of the wait.
    return int((m_decisionDeadline.remainingTime() + 999) / 1000);
}

QString SendFlow::title() const
{
    if (awaitingDecision())
        return QStringLiteral("Waiting for %1 to accept…").arg(m_target.name());
    if (!m_done)
        return QStringLiteral("Sending Files");
    switch (m_outcome) {
    case SendOutcome::completed:
        return BatchModel::endTitleOf(BatchModel::Phase::Complete);
    case SendOutcome::declined:
        return QStringLiteral("Transfer Declined");
    case SendOutcome::unanswered:
        return QStringLiteral("Not Answered in Time");
    case SendOutcome::cancelled:
        return QStringLiteral("Cancelled by You");
    case SendOutcome::failed:
        break;
    }
    return BatchModel::endTitleOf(BatchModel::Phase::Interrupted);
}

void SendFlow::_onAwaitingDecision()
{
    m_decisionDeadline.setRemainingTime(m_job->limits().decision);
    _nextDecisionTick();
    Q_EMIT stateChanged();
}

// Tells the seconds left, and wakes again when the next whole second has passed; once no time
// is left it does not wake again, and the wait is over.
void SendFlow::_nextDecisionTick()
{
    const qint64 remaining = m_decisionDeadline.remainingTime();
    if (remaining > 0)
        m_decisionTick.start(int((remaining - 1) % 1000 + 1));
    Q_EMIT decisionSecondsLeftChanged();
    if (remaining <= 0)
        Q_EMIT stateChanged();
}

void SendFlow::_stopAwaitingDecision()
{
    if (!m_decisionTick.isActive())
        return;
    m_decisionTick.stop();
    Q_EMIT decisionSecondsLeftChanged();
    Q_EMIT stateChanged();
}

void SendFlow::_onSendFinished(SendOutcome outcome)
{
    _stopAwaitingDecision();
    // The batch line shows the records' last state by the time the title says how it ended.
    m_batch->flush();
    m_sending = false;
    m_done = true;
    m_outcome = outcome;
    // A declined batch was the receiver's person's answer, and one not answered in time had
    // nobody to answer it: neither is pressed on the receiver again at one press.
    const bool retryable = outcome == SendOutcome::failed || outcome == SendOutcome::cancelled;
    m_retryCount = retryable ? BatchRetry::unsentCount(m_batch->records()) : 0;
    Q_EMIT stateChanged();
}

std::optional<PeerTrust> SendFlow::_targetTrust() const
{
    if (!m_service || !m_service->trustStore())
        return std::nullopt;
    return PeerTrust::of(*m_service->trustStore(), m_service->ownFingerprint(), m_target.name(),
                         m_target.tlsFingerprint());
}
