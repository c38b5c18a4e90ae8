// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/keyedlistmodel.h"

#include <algorithm>

KeyedListModel::KeyedListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

void KeyedListModel::setRows(const QStringList &keys, const QVariantList &values)
{
    const int before = count();
    QHash<QString, int> newRows;
    newRows.reserve(keys.size());
    for (int row = 0; row < keys.size(); ++row)
        newRows.insert(keys.at(row), row);
    _removeRowsNotIn(QSet<QString>(keys.cbegin(), keys.cend()));
    const QSet<QString> present(m_keys.cbegin(), m_keys.cend());
    const QSet<QString> inPlace = _keysInPlace(newRows);
    for (int row = 0; row < keys.size();) {
        const QString &key = keys.at(row);
        if (!present.contains(key)) {
            row = _insertRun(keys, values, row, present);
            continue;
        }
        // Rows before this one already match. A key that keeps its place waits for the rows
        // out of order above it to go to the end, from where each comes back to its own row.
        while (m_keys.at(row) != key) {
            if (inPlace.contains(key))
                _moveRow(row, count());
            else
                _moveRow(int(m_keys.indexOf(key, row)), row);
        }
        _updateRow(row, values.at(row));
        ++row;
    }
    if (count() != before)
        Q_EMIT countChanged();
}

// Rows go in runs, one removal per run of neighbours: a batch of files that all finished in
// the same frame leaves the list in one step instead of one per file.
void KeyedListModel::_removeRowsNotIn(const QSet<QString> &kept)
{
    for (int last = count() - 1; last >= 0;) {
        if (kept.contains(m_keys.at(last))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !kept.contains(m_keys.at(first - 1)))
            --first;
        beginRemoveRows({}, first, last);
        m_keys.remove(first, last - first + 1);
        m_values.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
}

// The most rows that can stay where they are: the longest run of rows, in their present order,
// whose new rows ascend too. Every other row has to move. With a renamed peer that sorts
// elsewhere, that is the renamed peer's row alone.
QSet<QString> KeyedListModel::_keysInPlace(const QHash<QString, int> &newRows) const
{
    // tails[k]: the present row that ends the best ascending run of length k + 1 so far.
    QList<int> tails;
    QList<int> previous(count(), -1);
    for (int row = 0; row < count(); ++row) {
        const int target = newRows.value(m_keys.at(row));
        const auto slot =
            std::lower_bound(tails.begin(), tails.end(), target, [&](int tail, int wanted) {
                return newRows.value(m_keys.at(tail)) < wanted;
            });
        if (slot != tails.begin())
            previous[row] = *(slot - 1);
        if (slot == tails.end())
            tails.append(row);
        else
            *slot = row;
    }
    QSet<QString> kept;
    for (int row = tails.isEmpty() ? -1 : tails.last(); row >= 0; row = previous.at(row))
        kept.insert(m_keys.at(row));
    return kept;
}

// Moves the row at from so that it sits at to, counted before the move (count() for the end).
void KeyedListModel::_moveRow(int from, int to)
{
    beginMoveRows({}, from, from, {}, to);
    const int landing = to > from ? to - 1 : to;
    m_keys.move(from, landing);
    m_values.move(from, landing);
    endMoveRows();
}

// Inserts the run of new keys that starts at row, in one step; returns the row after it.
int KeyedListModel::_insertRun(const QStringList &keys, const QVariantList &values, int row,
                               const QSet<QString> &present)
{
    int end = row;
    while (end < keys.size() && !present.contains(keys.at(end)))
        ++end;
    beginInsertRows({}, row, end - 1);
    m_keys = m_keys.first(row) + keys.mid(row, end - row) + m_keys.sliced(row);
    m_values = m_values.first(row) + values.mid(row, end - row) + m_values.sliced(row);
    endInsertRows();
    return end;
}

void KeyedListModel::_updateRow(int row, const QVariant &value)
{
    const QList<int> roles = changedRoles(m_values.at(row), value);
    m_values[row] = value;
    if (!roles.isEmpty())
        Q_EMIT dataChanged(index(row), index(row), roles);
}
