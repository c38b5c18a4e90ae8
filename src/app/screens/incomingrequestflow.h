#pragma once

#include "core/models/incomingrequest.h"
#include "core/services/transferlimits.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// Carries incoming requests from their arrival to the receive screen, one question at a time:
// requests are asked about in the order they came (askUser), each once the one before has been
// answered, with a note when the batch does not fit in the save folder ("Needs 4.20 GB, 1.10 GB
// free"; the user may free space and accept all the same). The answer comes back through
// answer(). An accepted request opens the receive screen at once, before the receiving engine
// has made the batch's records; the screen takes them from the request. A request whose sender
// gives up while it is asked is withdrawn: its question goes away with a notice that says
// whether the sender cancelled or its wait for the answer ran out. One that is given up, or
// settled otherwise, while it waits its turn leaves the queue unasked.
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

    // How long a sender waits for the answer before it gives up; the protocol's time-out unless
    // a test shortens it.
    void setSenderWait(std::chrono::milliseconds wait) { m_senderWait = wait; }

    // The notice shown when the sender of a request asked about gives up: after waiting for
    // the answer for as long as it waits (timedOut), or before.
    static QString withdrawnNotice(const QString &senderName, bool timedOut);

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
    bool _timedOut(const IncomingRequest &request) const;

    QList<Waiting> m_waiting;
    QPointer<IncomingRequest> m_asking;
    std::chrono::milliseconds m_senderWait = TransferLimits {}.decision;
};
