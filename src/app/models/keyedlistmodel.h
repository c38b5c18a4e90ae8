#pragma once

#include "framethrottle.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A list model that mirrors a list held by a service and follows it as it changes. The source
// is any object with a list property (named by the subclass) and a changed() signal. However
// often the source notifies, the model reads the list again at most once per frame, and then
// changes only the rows that differ, matched by a key, so that a view keeps the delegate of
// every row that stays.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    QObject *source() const { return m_source; }
    void setSource(QObject *source);
    int count() const { return int(m_keys.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;

    // Reads the source's list now.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

protected:
    KeyedListModel(const char *sourceProperty, QObject *parent);

    // Called with the source's list property; calls setRows.
    virtual void read(const QVariant &list) = 0;
    // Makes the rows equal to keys and values (same length, keys unique): rows whose key is
    // gone are removed, rows that stay keep their place in the order and get the new value,
    // new keys are inserted where they appear.
    void setRows(const QStringList &keys, const QVariantList &values);
    QVariant valueAt(int row) const { return m_values.at(row); }

private Q_SLOTS:
    void _onSourceChanged();

private:
    void _removeRowsNotIn(const QSet<QString> &kept);
    int _insertRun(const QStringList &keys, const QVariantList &values, int row,
                   const QSet<QString> &present);

    const char *m_sourceProperty;
    QPointer<QObject> m_source;
    QMetaObject::Connection m_sourceConnection;
    FrameThrottle m_throttle;
    QStringList m_keys;
    QVariantList m_values;
};
