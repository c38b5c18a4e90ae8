#pragma once

#include "app/models/transferlistmodel.h"

// The finished transfers, sent and received, in the transfer service's order: the history
// screen's list. A transfer joins it once it has ended; waiting and running ones stay out.
class HistoryModel : public TransferListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HistoryModel(QObject *parent = nullptr);

protected:
    bool accepts(const TransferItem &item) const override;
};
