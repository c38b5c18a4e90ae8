// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/transferlistmodel.h"

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>
#include <limits>

// The records of a source's list that a subclass selects, in the list's order: a proxy over a
// TransferListModel of the source, which it owns. A row comes and goes as the list announces
// its records, and leaves (or comes) when its record's change, at the next frame, turns the
// subclass's answer.
class TransferFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(TransferRecordSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    ~TransferFilterModel() override;

    TransferRecordSource *source() const { return m_all.source(); }
    void setSource(TransferRecordSource *source) { m_all.setSource(source); }
    int count() const { return rowCount(); }

    // Every record of the list, selected or not.
    const TransferListModel &all() const { return m_all; }
    // The selected records, in order; the first most of them.
    QList<TransferItem *> records(int most = std::numeric_limits<int>::max()) const;
    // Applies now the record changes that wait for the next frame.
    void flush() { m_all.flush(); }

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

protected:
    explicit TransferFilterModel(QObject *parent);

    // Whether a record is shown.
    virtual bool accepts(const TransferItem &record) const = 0;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    TransferListModel m_all;
};
