#pragma once

#include "core/models/incomingrequest.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Carries incoming requests from their arrival to the receive screen, one question at a time:
// requests are asked about in the order they came (askUser), each once the one before has been
// answered, with a note when the batch does not fit in the save folder ("Needs 4.20 GB, 1.10 GB
// free"; the user may free space and accept all the same). The answer comes back through
// answer(). An accepted request opens the receive screen at once, before the receiving engine
// has made the batch's records; the screen takes them from the request. A request whose sender
// gives up while it is asked is withdrawn: its question goes away with a notice. One that is
// given up, or settled otherwise, while it waits its turn leaves the queue unasked.
class IncomingRequestFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // A request the transfer service published, to be saved in saveFolder if accepted.
    Q_INVOKABLE void offer(IncomingRequest *request, const QString &saveFolder);
    // The user's answer to the request being asked about; an answer to any other is ignored.
    Q_INVOKABLE void answer(IncomingRequest *request, bool accepted);

    // The notice shown when the sender of a request asked about gives up.
    static QString withdrawnNotice(const QString &senderName);

Q_SIGNALS:
    // spaceNote is empty when the batch fits or the free space cannot be told.
    void askUser(IncomingRequest *request, const QString &spaceNote);
    void withdrawn(IncomingRequest *request, const QString &notice);
    void receiveScreenWanted(IncomingRequest *request);

private:
    struct Waiting
    {
        QPointer<IncomingRequest> request;
        QString saveFolder;
    };

    void _onDecided(IncomingRequest *request, IncomingRequest::Decision decision);
    void _askNext();

    QList<Waiting> m_waiting;
    QPointer<IncomingRequest> m_asking;
};
