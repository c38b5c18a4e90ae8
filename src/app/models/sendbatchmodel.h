#pragma once

#include "app/models/transferlistmodel.h"

// The records of the send screen's batch, in file order, as the transfer service created them.
// Records stay whatever their status; allDone once every one of them has a final status, and
// interrupted when, at that point, at least one of them failed or was cancelled.
class SendBatchModel : public TransferListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The send screen's flow owns its batch")
    Q_PROPERTY(bool allDone READ allDone NOTIFY allDoneChanged)
    Q_PROPERTY(bool interrupted READ interrupted NOTIFY allDoneChanged)

public:
    explicit SendBatchModel(QObject *parent = nullptr);

    bool allDone() const { return m_allDone; }
    bool interrupted() const { return m_interrupted; }

Q_SIGNALS:
    void allDoneChanged();

protected:
    bool accepts(const TransferItem &item) const override;
    void rowsChanged() override;

private:
    bool m_allDone = false;
    bool m_interrupted = false;
};
