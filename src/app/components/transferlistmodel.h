// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/framethrottle.h"
#include "core/models/transferitem.h"
#include "core/services/transferrecordsource.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The records of a list that a subclass selects, in the list's order, one row per record. The
// list is a TransferRecordSource's (the transfer service's), followed at most once per frame
// for records that come and go, or one given with setRecords. A row changes through its own
// record's changed(): one dataChanged for that row, at the next frame, and a record that is no
// longer selected leaves then.
class TransferListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(TransferRecordSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        TransferIdRole,
    };

    TransferRecordSource *source() const { return m_source; }
    void setSource(TransferRecordSource *source);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The selected records, in order.
    QList<TransferItem *> records() const { return m_rows; }
    // Selects from records given directly; rows that stay keep their place and delegate.
    Q_INVOKABLE void setRecords(const QList<TransferItem *> &records);
    // Reads the source's list now.
    Q_INVOKABLE void refresh();
    // Applies now the record changes that wait for the next frame.
    void flush();

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

protected:
    explicit TransferListModel(QObject *parent);

    // Whether a record is shown. A record's answer may turn from yes to no as it changes; a
    // record that was left out is looked at again only when the list changes.
    virtual bool accepts(const TransferItem &item) const = 0;
    // Called once the rows or their records changed, at most once per frame.
    virtual void rowsChanged();

private:
    void _markChanged(TransferItem *item);
    void _flushChangedRows();
    void _removeRowsNotIn(const QSet<TransferItem *> &kept);
    int _insertRun(const QList<TransferItem *> &records, int row,
                   const QSet<TransferItem *> &present);
    void _follow(TransferItem *item);

    QPointer<TransferRecordSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    FrameThrottle m_listThrottle;
    FrameThrottle m_rowThrottle;
    QList<TransferItem *> m_rows;
    QSet<TransferItem *> m_changed;
};
