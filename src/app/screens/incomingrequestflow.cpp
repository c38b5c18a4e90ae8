/*
 * Connects each offered request to the question put to the user, and the answer to the receive
 * screen. offer() starts listening for a withdrawal before it emits askUser, so one that comes
 * while the question is open is noticed. answer() then rejects, or accepts and waits for the
 * batch.
 */
#include "app/screens/incomingrequestflow.h"

#include "core/utils/spaceshortfall.h"

void IncomingRequestFlow::offer(IncomingRequest *request, const QString &saveFolder)
{
    // A request already decided has no question left to ask.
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
    // Listening first: the engine may report the batch while the accept is still running.
    _openWhenReported(request);
    request->accept();
}

QString IncomingRequestFlow::withdrawnNotice(const QString &senderName)
{
    return QStringLiteral("%1 cancelled the request.").arg(senderName);
}

void IncomingRequestFlow::_openWhenReported(IncomingRequest *request)
{
    // Copied now, because the lambda may run long after this method returns.
    const QString senderName = request->senderName();
    const auto open = [this, senderName](const QList<TransferItem *> &records) {
        if (!records.isEmpty())
            Q_EMIT receiveScreenWanted(senderName, records);
    };
    // A batch reported earlier will not be signalled again, so it opens at once.
    if (const auto batch = request->batch()) {
        open(*batch);
        return;
    }
    connect(request, &IncomingRequest::batchReported, this, open, Qt::SingleShotConnection);
}
