// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/peertrust.h"
#include "core/models/incomingrequest.h"
#include "core/services/transferlimits.h"
#include "core/services/transferrecordsource.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

// Carries the transfer service's incoming requests from their arrival to the receive screen,
// one question at a time:
// requests are asked about in the order they came (askUser), each once the one before has been
// answered, with a note when the batch does not fit in the save folder ("Needs 4.20 GB, 1.10 GB
// free"; the user may free space and accept all the same). The answer comes back through
// answer(). An accepted request opens the receive screen at once, before the receiving engine
// has made the batch's records; the screen takes them from the request. A request whose sender
// gives up while it is asked is withdrawn: its question goes away with a notice that says
// whether the sender cancelled or its wait for the answer ran out. One that is given up, or
// settled otherwise, while it waits its turn leaves the queue unasked. Who the sender is
// comes from the transfer service's remembered devices (trustNote). A batch from a verified
// device marked to be accepted automatically is not asked about, unless it does not fit: it is
// accepted as it comes, with a notice.
class IncomingRequestFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransferRecordSource *transferService READ transferService WRITE setTransferService
                   NOTIFY transferServiceChanged)

public:
    using QObject::QObject;

    TransferRecordSource *transferService() const { return m_service; }
    // The service whose requests are asked about, each to be saved in the service's save folder
    // of the moment it came, and whose remembered devices tell who a sender is.
    void setTransferService(TransferRecordSource *service);

    // A request to be saved in saveFolder if accepted.
    void offer(IncomingRequest *request, const QString &saveFolder);
    // The user's answer to the request being asked about; an answer to any other is ignored.
    // Accepted with fromNowOn, the verified sender's next batches are accepted automatically.
    Q_INVOKABLE void answer(IncomingRequest *request, bool accepted, bool fromNowOn = false);

    // Who the sender of request is: "Verified device", "New device · code 123 456", "Not
    // encrypted" or the warning for a sender that is not the device its name says; empty
    // without remembered devices.
    Q_INVOKABLE QString trustNote(IncomingRequest *request) const;
    // True when the sender is not the remembered device its name says.
    Q_INVOKABLE bool trustWarns(IncomingRequest *request) const;
    // True when the sender is verified, the only kind whose batches may be accepted without
    // asking.
    Q_INVOKABLE bool mayAcceptAutomatically(IncomingRequest *request) const;

    // How long a sender waits for the answer before it gives up; the protocol's time-out unless
    // a test shortens it.
    void setSenderWait(std::chrono::milliseconds wait) { m_senderWait = wait; }

    // The notice shown when the sender of a request asked about gives up: after waiting for
    // the answer for as long as it waits (timedOut), or before.
    static QString withdrawnNotice(const QString &senderName, bool timedOut);

Q_SIGNALS:
    // spaceNote is empty when the batch fits in saveFolder or the free space cannot be told.
    void askUser(IncomingRequest *request, const QString &spaceNote, const QString &saveFolder);
    void withdrawn(IncomingRequest *request, const QString &notice);
    void receiveScreenWanted(IncomingRequest *request);
    // The request was accepted without asking; notice says so ("Receiving from NAME
    // automatically").
    void acceptedAutomatically(IncomingRequest *request, const QString &notice);
    void transferServiceChanged();

private:
    struct Waiting
    {
        QPointer<IncomingRequest> request;
        QString saveFolder;
    };

    bool _acceptAutomatically(IncomingRequest *request, const QString &saveFolder);
    void _onDecided(IncomingRequest *request, IncomingRequest::Decision decision);
    void _askNext();
    bool _timedOut(const IncomingRequest &request) const;
    std::optional<PeerTrust> _trustOf(const IncomingRequest *request) const;

    QList<Waiting> m_waiting;
    QPointer<IncomingRequest> m_asking;
    std::chrono::milliseconds m_senderWait = TransferLimits {}.decision;
    QPointer<TransferRecordSource> m_service;
    QMetaObject::Connection m_requestConnection;
};
