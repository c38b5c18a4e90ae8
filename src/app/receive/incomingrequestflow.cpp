// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/receive/incomingrequestflow.h"

#include "core/services/truststore.h"
#include "core/utils/spaceshortfall.h"

void IncomingRequestFlow::setTransferService(TransferRecordSource *service)
{
    if (m_service == service)
        return;
    disconnect(m_requestConnection);
    m_service = service;
    if (service)
        m_requestConnection = connect(service, &TransferRecordSource::incomingRequest, this,
                                      [this, service](IncomingRequest *request) {
                                          offer(request, service->prepareSaveFolder());
                                      });
    Q_EMIT transferServiceChanged();
}

void IncomingRequestFlow::offer(IncomingRequest *request, const QString &saveFolder)
{
    if (!request || request->decision() != IncomingRequest::Decision::open
        || _acceptAutomatically(request, saveFolder))
        return;
    connect(request, &IncomingRequest::decided, this,
            [this, request](IncomingRequest::Decision decision) { _onDecided(request, decision); });
    m_waiting.append({request, saveFolder});
    if (!m_asking)
        _askNext();
}

void IncomingRequestFlow::answer(IncomingRequest *request, bool accepted, bool fromNowOn)
{
    if (!request || request != m_asking)
        return;
    if (!accepted) {
        request->reject();
        return;
    }
    if (fromNowOn && mayAcceptAutomatically(request))
        m_service->trustStore()->setAutoAccept(request->peerFingerprint(), true);
    if (request->accept())
        Q_EMIT receiveScreenWanted(request);
}

bool IncomingRequestFlow::mayAcceptAutomatically(IncomingRequest *request) const
{
    const auto trust = _trustOf(request);
    return trust && trust->state() == TrustStore::TrustState::verified;
}

// Needs no question: the sender proved to be a remembered device marked so (its certificate,
// checked in the handshake, is that device's), and the batch fits. It does not wait for the
// questions before it either.
bool IncomingRequestFlow::_acceptAutomatically(IncomingRequest *request, const QString &saveFolder)
{
    const TrustStore *trust = m_service ? m_service->trustStore() : nullptr;
    if (!trust || !trust->acceptsAutomatically(request->peerFingerprint())
        || spaceShortfall(request->totalSize(), saveFolder))
        return false;
    if (request->accept()) {
        Q_EMIT receiveScreenWanted(request);
        Q_EMIT acceptedAutomatically(
            request, QStringLiteral("Receiving from %1 automatically").arg(request->senderName()));
    }
    return true;
}

QString IncomingRequestFlow::trustNote(IncomingRequest *request) const
{
    const auto trust = _trustOf(request);
    return trust ? trust->rowText() : QString();
}

bool IncomingRequestFlow::trustWarns(IncomingRequest *request) const
{
    const auto trust = _trustOf(request);
    return trust && trust->warns();
}

QString IncomingRequestFlow::withdrawnNotice(const QString &senderName, bool timedOut)
{
    return timedOut
        ? QStringLiteral("The request from %1 was not answered in time.").arg(senderName)
        : QStringLiteral("%1 cancelled the request.").arg(senderName);
}

void IncomingRequestFlow::_onDecided(IncomingRequest *request, IncomingRequest::Decision decision)
{
    if (request != m_asking) {
        m_waiting.removeIf(
            [request](const Waiting &waiting) { return waiting.request == request; });
        return;
    }
    m_asking.clear();
    if (decision == IncomingRequest::Decision::withdrawn)
        Q_EMIT withdrawn(request, withdrawnNotice(request->senderName(), _timedOut(*request)));
    _askNext();
}

void IncomingRequestFlow::_askNext()
{
    while (!m_asking && !m_waiting.isEmpty()) {
        const Waiting next = m_waiting.takeFirst();
        if (!next.request || next.request->decision() != IncomingRequest::Decision::open)
            continue;
        m_asking = next.request;
        Q_EMIT askUser(
            next.request,
            spaceShortfall(next.request->totalSize(), next.saveFolder).value_or(QString()),
            next.saveFolder);
    }
}

// The sender's wait starts once it has written the header and the request's once the header is
// read, a moment later: a request withdrawn within the last twentieth of the sender's wait was
// given up because the wait ran out, not cancelled by the sender.
bool IncomingRequestFlow::_timedOut(const IncomingRequest &request) const
{
    return request.waited() && *request.waited() * 20 >= m_senderWait * 19;
}

std::optional<PeerTrust> IncomingRequestFlow::_trustOf(const IncomingRequest *request) const
{
    if (!request || !m_service || !m_service->trustStore())
        return std::nullopt;
    return PeerTrust::of(*m_service->trustStore(), m_service->ownFingerprint(),
                         request->senderName(), request->peerFingerprint());
}
