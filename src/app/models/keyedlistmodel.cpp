#include "app/models/keyedlistmodel.h"

#include <QSet>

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
    _removeRowsNotIn(QSet<QString>(keys.cbegin(), keys.cend()));
    const QSet<QString> present(m_keys.cbegin(), m_keys.cend());
    for (int row = 0; row < keys.size();) {
        if (!present.contains(keys.at(row))) {
            row = _insertRun(keys, values, row, present);
            continue;
        }
        // Rows before this one already match, so the key sits here or further down.
        const int found = int(m_keys.indexOf(keys.at(row), row));
        if (found != row) {
            beginMoveRows({}, found, found, {}, row);
            m_keys.move(found, row);
            m_values.move(found, row);
            endMoveRows();
        }
        m_values[row] = values.at(row);
        ++row;
    }
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1));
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
