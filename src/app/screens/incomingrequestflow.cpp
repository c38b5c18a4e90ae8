#include "app/screens/incomingrequestflow.h"

#include "core/utils/spaceshortfall.h"

void IncomingRequestFlow::offer(IncomingRequest *request, const QString &saveFolder)
{
    if (!request || request->decision() != IncomingRequest::Decision::open)
        return;
    connect(request, &IncomingRequest::decided, this,
            [this, request](IncomingRequest::Decision decision) { _onDecided(request, decision); });
    m_waiting.append({request, saveFolder});
    if (!m_asking)
        _askNext();
}

void IncomingRequestFlow::answer(IncomingRequest *request, bool accepted)
{
    if (!request || request != m_asking)
        return;
    if (!accepted) {
        request->reject();
        return;
    }
    if (request->accept())
        Q_EMIT receiveScreenWanted(request);
}

QString IncomingRequestFlow::withdrawnNotice(const QString &senderName)
{
    return QStringLiteral("%1 cancelled the request.").arg(senderName);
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
        Q_EMIT withdrawn(request, withdrawnNotice(request->senderName()));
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
            spaceShortfall(next.request->totalSize(), next.saveFolder).value_or(QString()));
    }
}
