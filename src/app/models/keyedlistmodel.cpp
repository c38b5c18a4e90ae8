#include "keyedlistmodel.h"

#include <QMetaMethod>
#include <QSet>

KeyedListModel::KeyedListModel(const char *sourceProperty, QObject *parent)
    : QAbstractListModel(parent)
    , m_sourceProperty(sourceProperty)
    , m_throttle(this)
{
    connect(&m_throttle, &QTimer::timeout, this, &KeyedListModel::refresh);
}

void KeyedListModel::setSource(QObject *source)
{
    if (m_source == source)
        return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (source) {
        const QMetaObject *meta = source->metaObject();
        const int signal = meta->indexOfSignal("changed()");
        if (signal >= 0) {
            m_sourceConnection =
                connect(source, meta->method(signal), this,
                        metaObject()->method(metaObject()->indexOfMethod("_onSourceChanged()")));
        }
    }
    Q_EMIT sourceChanged();
    refresh();
}

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

void KeyedListModel::refresh()
{
    m_throttle.stop();
    read(m_source ? m_source->property(m_sourceProperty) : QVariant());
    ++m_revision;
    Q_EMIT revisionChanged();
}

void KeyedListModel::_onSourceChanged()
{
    m_throttle.poke();
}

void KeyedListModel::setRows(const QStringList &keys, const QVariantList &values)
{
    const int before = count();
    const QSet<QString> kept(keys.cbegin(), keys.cend());
    for (int row = count() - 1; row >= 0; --row) {
        if (kept.contains(m_keys.at(row)))
            continue;
        beginRemoveRows({}, row, row);
        m_keys.removeAt(row);
        m_values.removeAt(row);
        endRemoveRows();
    }
    for (int row = 0; row < keys.size(); ++row) {
        const int found = int(m_keys.indexOf(keys.at(row), row));
        if (found < 0) {
            beginInsertRows({}, row, row);
            m_keys.insert(row, keys.at(row));
            m_values.insert(row, values.at(row));
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, found, found, {}, row);
            m_keys.move(found, row);
            m_values.move(found, row);
            endMoveRows();
        }
        m_values[row] = values.at(row);
    }
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1));
    if (count() != before)
        Q_EMIT countChanged();
}
