#include "app/screens/incomingrequestflow.h"

#include "core/utils/spaceshortfall.h"

void IncomingRequestFlow::offer(IncomingRequest *request, const QString &saveFolder)
{
    if (!request || request->decision() != IncomingRequest::Decision::open)
        return;
    connect(request, &IncomingRequest::decided, this,
            [this, request](IncomingRequest::Decision decision) {
                if (decision == IncomingRequest::Decision::withdrawn)
                    Q_EMIT withdrawn(request, withdrawnNotice(request->senderName()));
            });
    Q_EMIT askUser(request, spaceShortfall(request->totalSize(), saveFolder).value_or(QString()));
}

void IncomingRequestFlow::answer(IncomingRequest *request, bool accepted)
{
    if (!request)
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
