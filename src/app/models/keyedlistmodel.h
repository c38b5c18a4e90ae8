#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A list model whose rows are matched by a key: given the whole list again, it changes only the
// rows that differ, so that a view keeps the delegate of every row that stays. Subclasses
// decide where the list comes from and which roles a row has.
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
    // gone are removed, rows that stay keep their place in the order and get the new value,
    // new keys are inserted where they appear.
    void setRows(const QStringList &keys, const QVariantList &values);
    QVariant valueAt(int row) const { return m_values.at(row); }

private:
    void _removeRowsNotIn(const QSet<QString> &kept);
    int _insertRun(const QStringList &keys, const QVariantList &values, int row,
                   const QSet<QString> &present);

    QStringList m_keys;
    QVariantList m_values;
};
