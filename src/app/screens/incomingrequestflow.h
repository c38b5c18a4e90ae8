#pragma once

#include "core/models/incomingrequest.h"
#include "core/models/transferitem.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Carries an incoming request from its arrival to the receive screen. Every request offered is
// handed to the screen to ask the user (askUser); the answer comes back through answer(). An
// accepted request opens the receive screen with the records of its batch as soon as the
// receiving engine reports them, even when that happened during the accept itself. A request
// whose sender gives up before the answer is withdrawn: its question goes away with a notice.
class IncomingRequestFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // A request the transfer service published.
    Q_INVOKABLE void offer(IncomingRequest *request);
    // The user's answer to a request asked about.
    Q_INVOKABLE void answer(IncomingRequest *request, bool accepted);

    // The notice shown when the sender of a request asked about gives up.
    static QString withdrawnNotice(const QString &senderName);

Q_SIGNALS:
    void askUser(IncomingRequest *request);
    void withdrawn(IncomingRequest *request, const QString &notice);
    void receiveScreenWanted(const QString &senderName, const QList<TransferItem *> &records);

private:
    void _openWhenReported(IncomingRequest *request);
};
