// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/followedsource.h"
#include "app/components/framethrottle.h"
#include "core/models/transferitem.h"
#include "core/services/transferrecordsource.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Every record of a list, in the list's order, one row per record. The list is a
// TransferRecordSource's (the transfer service's), whose records come and go as it announces
// them, or one given with setRecords. A row changes through its own record's change: at the next
// frame, one dataChanged for that row, with the roles that changed. While rows are in progress,
// one timer reads their speed and time left again every labelIntervalMs, for all of them.
// Filtered views are proxies over it.
class TransferListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransferRecordSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        TransferIdRole,
        StatusRole,
        SpeedLabelRole,
        EtaLabelRole,
    };

    // How often a row in progress shows its speed and time left anew.
    static constexpr int labelIntervalMs = 300;

    explicit TransferListModel(QObject *parent = nullptr);

    TransferRecordSource *source() const { return m_source.get(); }
    void setSource(TransferRecordSource *source);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The records, in order.
    QList<TransferItem *> records() const;
    // The record of a row.
    TransferItem *recordAt(int row) const { return m_rows.at(row).record; }
    // Shows records given directly instead of a source's, each followed by its own changes.
    Q_INVOKABLE void setRecords(const QList<TransferItem *> &records);
    // Applies now the record changes that wait for the next frame.
    void flush();

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

protected:
    // Called once the rows or their records changed, at most once per frame for the records.
    virtual void rowsChanged();

private:
    struct Row
    {
        TransferItem *record;
        // The status that the row last told, so that a change tells whether it moved on.
        TransferStatus status;
    };

    void _replaceRows(const QList<TransferItem *> &records);
    void _insert(int first, const QList<TransferItem *> &records);
    void _remove(const QList<TransferItem *> &records);
    void _markChanged(TransferItem *record);
    void _flushChangedRows();
    void _emitChanged(int first, int last, const QList<int> &roles);
    void _readLabels();
    void _countRunning(const Row &row, int sign);
    void _afterRowsChanged(int countBefore);

    FrameThrottle m_rowThrottle;
    FollowedSource<TransferRecordSource> m_source;
    QList<Row> m_rows;
    QSet<TransferItem *> m_changed;
    // Rows in progress, whose labels the timer reads.
    int m_running = 0;
    QTimer m_labelTimer;
};
