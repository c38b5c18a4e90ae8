// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/batchmodel.h"
#include "app/components/peertrust.h"
#include "app/send/sendfilelistmodel.h"
#include "core/models/deviceinfo.h"
#include "core/models/sendoutcome.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SendSession;
class TransferRecordSource;

// One send of the send screen, from the tap on send to the end of the batch: choosing, then
// sending (the batch's records are those of the job the transfer service hands back), then done
// once that job reports that it is over, however it ended; the title says how. One flow sends
// at most once at a time; it goes away with its screen, and nothing that arrives afterwards
// touches it. Who the target is (trustMark, trustWarns) comes from the service's remembered
// devices; a target that is not the remembered device its name says gets nothing until the
// user has said yes to the warning.
class SendFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransferRecordSource *transferService READ transferService WRITE setTransferService
                   NOTIFY transferServiceChanged)
    Q_PROPERTY(DeviceInfo target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY stateChanged)
    Q_PROPERTY(bool done READ done NOTIFY stateChanged)
    // From the moment the receiver is asked until it answers, or the send ends without an
    // answer: the receiver's person decides, for at most the seconds left.
    Q_PROPERTY(bool awaitingDecision READ awaitingDecision NOTIFY stateChanged)
    Q_PROPERTY(int decisionSecondsLeft READ decisionSecondsLeft NOTIFY decisionSecondsLeftChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(BatchModel *batch READ batch CONSTANT)
    // "Verified", "New device · code 123 456", "Not encrypted" or the warning for a target that
    // is not the device its name says; empty without a transfer service.
    Q_PROPERTY(QString trustMark READ trustMark NOTIFY trustChanged)
    Q_PROPERTY(bool trustWarns READ trustWarns NOTIFY trustChanged)
    // Once a batch was interrupted or cancelled: how many of its files did not arrive and can go
    // again, and the button's text for that ("Retry File", "Retry 3 Files"); 0 and empty else.
    Q_PROPERTY(int retryCount READ retryCount NOTIFY stateChanged)
    Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY stateChanged)

public:
    explicit SendFlow(QObject *parent = nullptr);

    TransferRecordSource *transferService() const;
    // What sends; one that sends nothing and remembers no device gives no send and no trust.
    void setTransferService(TransferRecordSource *service);
    DeviceInfo target() const { return m_target; }
    void setTarget(const DeviceInfo &target);
    bool sending() const { return m_sending; }
    bool done() const { return m_done; }
    bool awaitingDecision() const { return m_decisionTick.isActive(); }
    int decisionSecondsLeft() const;
    // The progress view's heading: "Waiting for NAME to accept…" while the receiver decides,
    // "Sending Files" until the batch is over, then what became of it: complete, declined, not
    // answered in time, cancelled by this side's user, or interrupted by a failure, which the
    // files' cards tell.
    QString title() const;
    BatchModel *batch() const { return m_batch; }
    QString trustMark() const;
    bool trustWarns() const;

    int retryCount() const { return int(m_retryCount); }
    QString retryLabel() const;

    // Sends the listed files to the target; does nothing with no files or while sending. To a
    // target that warns it sends nothing and asks instead: warningToConfirm().
    Q_INVOKABLE void send(SendFileListModel *files);
    // Sends as send() does, to a target that warns as well: the user said yes to the warning.
    Q_INVOKABLE void sendDespiteWarning(SendFileListModel *files);
    // Sends the files of the ended batch that did not arrive to the same target, as a new batch
    // that the flow then follows (BatchRetry). Returns the notice for files left out, empty when
    // none was; does nothing while sending or with nothing to retry.
    Q_INVOKABLE QString retry();
    // Stops this flow's running send, no other; the records take their final statuses as the
    // engine stops.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void transferServiceChanged();
    void targetChanged();
    void stateChanged();
    void decisionSecondsLeftChanged();
    // The target, the service or the remembered devices changed.
    void trustChanged();
    // send() was asked to send to a target that warns: warning is its trustMark.
    void warningToConfirm(const QString &warning);

private:
    bool _canSend(const SendFileListModel *files) const;
    void _start(QList<FileSource> files);
    void _onAwaitingDecision();
    void _nextDecisionTick();
    void _stopAwaitingDecision();
    void _onSendFinished(SendOutcome outcome);
    std::optional<PeerTrust> _targetTrust() const;

    QPointer<TransferRecordSource> m_service;
    // The running send; the service deletes it once it has finished.
    QPointer<SendSession> m_job;
    DeviceInfo m_target;
    BatchModel *m_batch;
    bool m_sending = false;
    bool m_done = false;
    SendOutcome m_outcome = SendOutcome::failed;
    qsizetype m_retryCount = 0;
    // When the sender stops waiting for the answer; the tick comes as each second passes.
    QDeadlineTimer m_decisionDeadline;
    QTimer m_decisionTick;
};
