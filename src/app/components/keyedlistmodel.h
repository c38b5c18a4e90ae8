// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A list model whose rows are matched by a key: given the whole list again, it changes only the
// rows that differ, so that a view keeps the delegate of every row that stays and redraws
// nothing for a row whose shown data is the same. Subclasses decide where the list comes from,
// which roles a row has and which of them a new value changes.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    int count() const { return int(m_keys.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;

Q_SIGNALS:
    void countChanged();

protected:
    explicit KeyedListModel(QObject *parent);

    // Makes the rows equal to keys and values (same length, keys unique): rows whose key is
    // gone are removed, new keys are inserted where they appear, and rows that stay get the new
    // value, with one dataChanged for the roles that changedRoles names (none when it names
    // none). Rows out of their new order are moved, as few as keep the others in place.
    void setRows(const QStringList &keys, const QVariantList &values);
    QVariant valueAt(int row) const { return m_values.at(row); }

    // The roles whose data differs between two values of one key.
    virtual QList<int> changedRoles(const QVariant &before, const QVariant &after) const = 0;

private:
    void _removeRowsNotIn(const QSet<QString> &kept);
    QSet<QString> _keysInPlace(const QHash<QString, int> &newRows) const;
    void _moveRow(int from, int to);
    int _insertRun(const QStringList &keys, const QVariantList &values, int row,
                   const QSet<QString> &present);
    void _updateRow(int row, const QVariant &value);

    QStringList m_keys;
    QVariantList m_values;
};
