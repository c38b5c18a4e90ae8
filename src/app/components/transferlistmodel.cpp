// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/transferlistmodel.h"

TransferListModel::TransferListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_listThrottle(this)
    , m_rowThrottle(this)
{
    connect(&m_listThrottle, &QTimer::timeout, this, &TransferListModel::refresh);
    connect(&m_rowThrottle, &QTimer::timeout, this, &TransferListModel::_flushChangedRows);
}

void TransferListModel::setSource(TransferRecordSource *source)
{
    if (m_source == source)
        return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection =
            connect(source, &TransferRecordSource::changed, &m_listThrottle, &FrameThrottle::poke);
    Q_EMIT sourceChanged();
    refresh();
}

int TransferListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> TransferListModel::roleNames() const
{
    return {{RecordRole, "record"}, {TransferIdRole, "transferId"}};
}

QVariant TransferListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    TransferItem *item = m_rows.at(index.row());
    switch (role) {
    case RecordRole:
        return QVariant::fromValue(item);
    case TransferIdRole:
        return item->id();
    default:
        return {};
    }
}

void TransferListModel::refresh()
{
    m_listThrottle.stop();
    setRecords(m_source ? m_source->transfers() : QList<TransferItem *>());
}

void TransferListModel::flush()
{
    m_rowThrottle.stop();
    _flushChangedRows();
}

void TransferListModel::setRecords(const QList<TransferItem *> &records)
{
    QList<TransferItem *> chosen;
    QSet<TransferItem *> kept;
    for (TransferItem *item : records) {
        if (item && !kept.contains(item) && accepts(*item)) {
            kept.insert(item);
            chosen.append(item);
        }
    }
    const int before = count();
    _removeRowsNotIn(kept);
    const QSet<TransferItem *> present(m_rows.cbegin(), m_rows.cend());
    for (int row = 0; row < chosen.size();) {
        if (!present.contains(chosen.at(row))) {
            row = _insertRun(chosen, row, present);
            continue;
        }
        // Rows before this one already match, so the record sits here or further down.
        const int found = int(m_rows.indexOf(chosen.at(row), row));
        if (found != row) {
            beginMoveRows({}, found, found, {}, row);
            m_rows.move(found, row);
            endMoveRows();
        }
        ++row;
    }
    if (count() != before)
        Q_EMIT countChanged();
    rowsChanged();
}

void TransferListModel::rowsChanged() { }

void TransferListModel::_follow(TransferItem *item)
{
    connect(item, &TransferItem::changed, this, [this, item] { _markChanged(item); });
}

void TransferListModel::_markChanged(TransferItem *item)
{
    m_changed.insert(item);
    m_rowThrottle.poke();
}

// The records that changed since the last frame: those no longer selected leave, the others
// redraw their own row.
void TransferListModel::_flushChangedRows()
{
    const QSet<TransferItem *> changed = std::exchange(m_changed, {});
    QSet<TransferItem *> kept(m_rows.cbegin(), m_rows.cend());
    for (TransferItem *item : changed) {
        if (!accepts(*item))
            kept.remove(item);
    }
    const int before = count();
    _removeRowsNotIn(kept);
    // One pass over the rows, not a search per changed record: when many small files end in
    // the same frame, a search each would cost rows times changes.
    for (int row = 0; row < count(); ++row) {
        if (changed.contains(m_rows.at(row)))
            Q_EMIT dataChanged(index(row), index(row), {RecordRole});
    }
    if (count() != before)
        Q_EMIT countChanged();
    rowsChanged();
}

// Rows go in runs, one removal per run of neighbours: a batch of files that all finished in
// the same frame leaves the list in one step instead of one per file.
void TransferListModel::_removeRowsNotIn(const QSet<TransferItem *> &kept)
{
    for (int last = count() - 1; last >= 0;) {
        if (kept.contains(m_rows.at(last))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !kept.contains(m_rows.at(first - 1)))
            --first;
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row) {
            disconnect(m_rows.at(row), nullptr, this, nullptr);
            m_changed.remove(m_rows.at(row));
        }
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
}

// Inserts the run of new records that starts at row, in one step; returns the row after it.
int TransferListModel::_insertRun(const QList<TransferItem *> &records, int row,
                                  const QSet<TransferItem *> &present)
{
    int end = row;
    while (end < records.size() && !present.contains(records.at(end)))
        ++end;
    beginInsertRows({}, row, end - 1);
    const QList<TransferItem *> run = records.mid(row, end - row);
    m_rows = m_rows.first(row) + run + m_rows.sliced(row);
    for (TransferItem *item : run)
        _follow(item);
    endInsertRows();
    return end;
}
