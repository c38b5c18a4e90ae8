#pragma once

#include "core/models/incomingrequest.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Carries an incoming request from its arrival to the receive screen. Every request offered is
// handed to the screen to ask the user (askUser), with a note when the batch does not fit in the
// save folder ("Needs 4.20 GB, 1.10 GB free"; the user may free space and accept all the same);
// the answer comes back through answer(). An accepted request opens the receive screen at once,
// before the receiving engine has made the batch's records; the screen takes them from the
// request. A request whose sender gives up before the answer is withdrawn: its question goes
// away with a notice.
class IncomingRequestFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // A request the transfer service published, to be saved in saveFolder if accepted.
    Q_INVOKABLE void offer(IncomingRequest *request, const QString &saveFolder);
    // The user's answer to a request asked about.
    Q_INVOKABLE void answer(IncomingRequest *request, bool accepted);

    // The notice shown when the sender of a request asked about gives up.
    static QString withdrawnNotice(const QString &senderName);

Q_SIGNALS:
    // spaceNote is empty when the batch fits or the free space cannot be told.
    void askUser(IncomingRequest *request, const QString &spaceNote);
    void withdrawn(IncomingRequest *request, const QString &notice);
    void receiveScreenWanted(IncomingRequest *request);
};
