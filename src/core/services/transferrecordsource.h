// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"
#include "core/models/filesource.h"
#include "core/models/transferitem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IncomingRequest;
class SendSession;
class TrustStore;

// The transfer records and incoming requests, and the sends, as the window's models and flows
// use them: the transfer service, or a list that a screen test fills.
class TransferRecordSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The records, newest first: a copy of the list, holding the shared, live records.
    virtual QList<TransferItem *> transfers() const = 0;
    // True while a send that was not cancelled still has records waiting or moving.
    virtual bool isSending() const = 0;
    // Makes the save folder where it is missing and returns it: where the next accepted batch
    // is saved.
    Q_INVOKABLE virtual QString prepareSaveFolder() = 0;
    // The devices remembered by their certificates; null when nothing is remembered.
    virtual TrustStore *trustStore() const = 0;
    // The certificate this device presents, empty when it does not encrypt.
    virtual QString ownFingerprint() const = 0;
    // Sends files to target as one batch and returns its job, whose records are listed already
    // and which starts once control is back in the event loop; null from a source that sends
    // nothing.
    virtual SendSession *sendFiles(const DeviceInfo &target, QList<FileSource> files) = 0;
    // Drop records from the list and the history only: a running transfer keeps updating its
    // own records, which stay alive.
    Q_INVOKABLE virtual void removeTransfer(const QString &id) = 0;
    Q_INVOKABLE virtual void removeTransfers(const QStringList &ids) = 0;
    Q_INVOKABLE virtual void clearAll() = 0;

Q_SIGNALS:
    // The list or a record in it changed.
    void changed();
    // Records came into the list, together, from row first on, in the list's order.
    void recordsInserted(int first, const QList<TransferItem *> &records);
    // Records left the list, in the list's order; they stay alive.
    void recordsRemoved(const QList<TransferItem *> &records);
    // A record in the list changed (its own changed()).
    void recordChanged(TransferItem *record);
    // A peer offers a batch: answer it with accept() or reject(), and stop the accepted batch
    // with its cancel().
    void incomingRequest(IncomingRequest *request);

protected:
    // Emits recordsInserted, and recordChanged for each of records while it is listed.
    void announceInserted(int first, const QList<TransferItem *> &records);
    // Emits recordsRemoved; the records' changes are no longer announced.
    void announceRemoved(const QList<TransferItem *> &records);
};
