#pragma once

#include "keyedlistmodel.h"
#include "models/transferitem.h"

#include <QList>

// The records of the transfer service's list that a subclass selects, in the service's order,
// one row per record, keyed by the record's id. The source is the transfer service (property
// "transfers").
class TransferListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        TransferIdRole,
    };

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The selected records, in order.
    QList<TransferItem *> records() const;

    // Selects from a list given directly instead of the source's.
    void setTransfers(const QList<TransferItem *> &transfers);

protected:
    explicit TransferListModel(QObject *parent);

    virtual bool accepts(const TransferItem &item) const = 0;
    // Called after every read, with the selected records.
    virtual void selected(const QList<TransferItem *> &records);

    void read(const QVariant &list) override;
};
