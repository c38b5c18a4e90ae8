// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/transferlistmodel.h"

TransferListModel::TransferListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_rowThrottle(this)
    , m_source(m_rowThrottle)
{
    connect(&m_rowThrottle, &QTimer::timeout, this, &TransferListModel::_flushChangedRows);
    m_labelTimer.setInterval(labelIntervalMs);
    connect(&m_labelTimer, &QTimer::timeout, this, &TransferListModel::_readLabels);
}

void TransferListModel::setSource(TransferRecordSource *source)
{
    if (!m_source.set(source))
        return;
    m_source.connect(&TransferRecordSource::recordsInserted, this, &TransferListModel::_insert);
    m_source.connect(&TransferRecordSource::recordsRemoved, this, &TransferListModel::_remove);
    m_source.connect(&TransferRecordSource::recordChanged, this, &TransferListModel::_markChanged);
    Q_EMIT sourceChanged();
    _replaceRows(source ? source->transfers() : QList<TransferItem *>());
}

void TransferListModel::setRecords(const QList<TransferItem *> &records)
{
    setSource(nullptr);
    QList<TransferItem *> given;
    QSet<TransferItem *> seen;
    for (TransferItem *record : records) {
        if (record && !seen.contains(record)) {
            seen.insert(record);
            given.append(record);
        }
    }
    _replaceRows(given);
}

int TransferListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> TransferListModel::roleNames() const
{
    return {{RecordRole, "record"},
            {TransferIdRole, "transferId"},
            {StatusRole, "status"},
            {SpeedLabelRole, "speedLabel"},
            {EtaLabelRole, "etaLabel"}};
}

QVariant TransferListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    TransferItem *record = recordAt(index.row());
    switch (role) {
    case RecordRole:
        return QVariant::fromValue(record);
    case TransferIdRole:
        return record->id();
    case StatusRole:
        return QVariant::fromValue(record->status());
    case SpeedLabelRole:
        return record->speedLabel();
    case EtaLabelRole:
        return record->etaLabel();
    default:
        return {};
    }
}

QList<TransferItem *> TransferListModel::records() const
{
    QList<TransferItem *> records;
    records.reserve(m_rows.size());
    for (const Row &row : m_rows)
        records.append(row.record);
    return records;
}

void TransferListModel::flush()
{
    m_rowThrottle.stop();
    _flushChangedRows();
}

void TransferListModel::rowsChanged() { }

// All rows at once: the first read of a source, or a batch given whole.
void TransferListModel::_replaceRows(const QList<TransferItem *> &records)
{
    const int before = count();
    beginResetModel();
    for (const Row &row : std::as_const(m_rows))
        disconnect(row.record, nullptr, this, nullptr);
    m_rows.clear();
    m_changed.clear();
    m_running = 0;
    m_labelTimer.stop();
    // Without a source, nobody else announces the records' changes.
    const bool followsEach = !m_source.get();
    for (TransferItem *record : records) {
        m_rows.append({record, record->status()});
        _countRunning(m_rows.last(), 1);
        if (followsEach)
            connect(record, &TransferItem::changed, this, [this, record] { _markChanged(record); });
    }
    endResetModel();
    _afterRowsChanged(before);
}

void TransferListModel::_insert(int first, const QList<TransferItem *> &records)
{
    if (records.isEmpty())
        return;
    const int before = count();
    first = std::clamp(first, 0, before);
    beginInsertRows({}, first, first + int(records.size()) - 1);
    QList<Row> rows;
    rows.reserve(records.size());
    for (TransferItem *record : records) {
        rows.append({record, record->status()});
        _countRunning(rows.last(), 1);
    }
    m_rows = m_rows.first(first) + rows + m_rows.sliced(first);
    endInsertRows();
    _afterRowsChanged(before);
}

// Rows go in runs, one removal per run of neighbours: a batch removed from the history leaves
// the list in one step instead of one per file.
void TransferListModel::_remove(const QList<TransferItem *> &records)
{
    const QSet<TransferItem *> gone(records.cbegin(), records.cend());
    const int before = count();
    for (int last = count() - 1; last >= 0;) {
        if (!gone.contains(recordAt(last))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && gone.contains(recordAt(first - 1)))
            --first;
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row) {
            _countRunning(m_rows.at(row), -1);
            m_changed.remove(recordAt(row));
        }
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
    if (count() != before)
        _afterRowsChanged(before);
}

void TransferListModel::_markChanged(TransferItem *record)
{
    m_changed.insert(record);
    m_rowThrottle.poke();
}

// The records that changed since the last frame redraw their own rows: one pass over the rows,
// not a search per changed record, since many small files may end in the same frame. Changed
// neighbours with the same changed roles share one dataChanged.
void TransferListModel::_flushChangedRows()
{
    if (m_changed.isEmpty())
        return;
    const QSet<TransferItem *> changed = std::exchange(m_changed, {});
    int runFirst = -1;
    QList<int> runRoles;
    for (int row = 0; row < count(); ++row) {
        Row &current = m_rows[row];
        QList<int> roles;
        if (changed.contains(current.record)) {
            roles = {RecordRole};
            const TransferStatus status = current.record->status();
            if (status != current.status) {
                roles += {StatusRole, SpeedLabelRole, EtaLabelRole};
                _countRunning(current, -1);
                current.status = status;
                _countRunning(current, 1);
            }
        }
        if (runFirst >= 0 && roles != runRoles) {
            _emitChanged(runFirst, row - 1, runRoles);
            runFirst = -1;
        }
        if (runFirst < 0 && !roles.isEmpty()) {
            runFirst = row;
            runRoles = roles;
        }
    }
    if (runFirst >= 0)
        _emitChanged(runFirst, count() - 1, runRoles);
    _afterRowsChanged(count());
}

void TransferListModel::_emitChanged(int first, int last, const QList<int> &roles)
{
    Q_EMIT dataChanged(index(first), index(last), roles);
}

void TransferListModel::_readLabels()
{
    for (int row = 0; row < count(); ++row) {
        if (m_rows.at(row).status == TransferStatus::inProgress)
            _emitChanged(row, row, {SpeedLabelRole, EtaLabelRole});
    }
}

void TransferListModel::_countRunning(const Row &row, int sign)
{
    if (row.status == TransferStatus::inProgress)
        m_running += sign;
}

void TransferListModel::_afterRowsChanged(int countBefore)
{
    if (m_running == 0)
        m_labelTimer.stop();
    else if (!m_labelTimer.isActive())
        m_labelTimer.start();
    if (count() != countBefore)
        Q_EMIT countChanged();
    rowsChanged();
}
