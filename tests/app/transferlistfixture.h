#pragma once

#include "models/incomingrequest.h"
#include "models/transferitem.h"
#include "transferrecordsource.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

// A transfer list that a screen test fills and changes at will, in the transfer service's
// shape: the transfers property, changed(), incomingRequest(), cancelCurrentReceive(),
// removeTransfer() and clearAll(). The records and requests in it are the real ones.
class TransferListFixture : public TransferRecordSource
{
    Q_OBJECT
    Q_PROPERTY(QList<TransferItem *> transfers READ transfers NOTIFY changed)
    Q_PROPERTY(int cancelCalls MEMBER m_cancelCalls NOTIFY cancelled)

public:
    using TransferRecordSource::TransferRecordSource;

    QList<TransferItem *> transfers() const override
    {
        ++m_reads;
        return m_transfers;
    }
    // How often the list was read.
    int reads() const { return m_reads; }

    // A record at the front of the list, from { fileName, fileSize, direction, peerName,
    // status, bytesTransferred, savePath, errorMessage }; notifies.
    Q_INVOKABLE TransferItem *add(const QVariantMap &fields);
    Q_INVOKABLE void setStatus(TransferItem *item, const QString &status);
    Q_INVOKABLE void setBytes(TransferItem *item, qint64 bytes);
    Q_INVOKABLE void setError(TransferItem *item, const QString &message);
    Q_INVOKABLE void notify() { Q_EMIT changed(); }

    // A request from sender for files given as [{ name, size }], published as the service does.
    Q_INVOKABLE IncomingRequest *request(const QString &sender, const QVariantList &files);
    // The receiving engine's report of an accepted batch.
    Q_INVOKABLE void reportBatch(IncomingRequest *request, const QList<TransferItem *> &records);
    // The sender gives up before the answer.
    Q_INVOKABLE void withdraw(IncomingRequest *request);

    // Ends every unfinished record cancelled, as the receiving engine does when stopped.
    Q_INVOKABLE void cancelCurrentReceive();
    // Drop records from the list, as the service does; both notify.
    Q_INVOKABLE void removeTransfer(const QString &id);
    Q_INVOKABLE void clearAll();

Q_SIGNALS:
    void incomingRequest(IncomingRequest *request);
    void cancelled();

private:
    QList<TransferItem *> m_transfers;
    int m_cancelCalls = 0;
    mutable int m_reads = 0;
};
