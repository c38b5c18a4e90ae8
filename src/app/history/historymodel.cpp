// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/history/historymodel.h"

#include "app/history/peernames.h"
#include "core/models/transferitem.h"
#include "core/services/transferhistory.h"

HistoryModel::HistoryModel(QObject *parent)
    : KeyedListModel(parent)
    , m_throttle(this)
    , m_finishedRows(m_throttle)
    , m_peers(m_throttle)
{
    connect(&m_throttle, &QTimer::timeout, this, &HistoryModel::refresh);
    connect(&m_finished, &TransferFilterModel::sourceChanged, this, &HistoryModel::sourceChanged);
    m_finishedRows.set(&m_finished, &QAbstractItemModel::rowsInserted,
                       &QAbstractItemModel::rowsRemoved, &QAbstractItemModel::dataChanged,
                       &QAbstractItemModel::modelReset);
}

void HistoryModel::setSource(TransferRecordSource *source)
{
    if (source == this->source())
        return;
    m_finished.setSource(source);
    refresh();
}

void HistoryModel::setPeers(PeerSource *peers)
{
    if (!m_peers.set(peers, &PeerSource::changed))
        return;
    Q_EMIT peersChanged();
    refresh();
}

QHash<int, QByteArray> HistoryModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {RecordsRole, "records"},
        {DirectionRole, "direction"},
        {PeerNameRole, "peerName"},
        {WhenRole, "when"},
        {SummaryRole, "summary"},
        {OutcomeRole, "outcome"},
        {OutcomeLabelRole, "outcomeLabel"},
        {OpenRole, "open"},
        {SendsAgainRole, "sendsAgain"},
    };
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto batch = valueAt(index.row()).value<HistoryBatch>();
    switch (role) {
    case KeyRole:
        return batch.key;
    case RecordsRole: {
        QVariantList records;
        records.reserve(batch.records.size());
        for (TransferItem *record : batch.records)
            records.append(QVariant::fromValue(record));
        return records;
    }
    case DirectionRole:
        return int(batch.direction);
    case PeerNameRole:
        return batch.peerName;
    case WhenRole:
        return batch.whenLabel();
    case SummaryRole:
        return batch.summary();
    case OutcomeRole:
        return int(batch.outcome());
    case OutcomeLabelRole:
        return batch.outcomeLabel();
    case OpenRole:
        return m_open.contains(batch.key);
    case SendsAgainRole:
        return batch.unsent > 0;
    default:
        return {};
    }
}

void HistoryModel::setOpen(int row, bool open)
{
    if (row < 0 || row >= count())
        return;
    const QString key = valueAt(row).value<HistoryBatch>().key;
    if (m_open.contains(key) == open)
        return;
    if (open)
        m_open.insert(key);
    else
        m_open.remove(key);
    Q_EMIT dataChanged(index(row), index(row), {OpenRole});
}

QStringList HistoryModel::idsOf(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const QString key = valueAt(row).value<HistoryBatch>().key;
    QStringList ids;
    for (const TransferItem *record : m_finished.records()) {
        if (HistoryBatch::keyOf(*record) == key)
            ids.append(record->id());
    }
    return ids;
}

QList<HistoryBatch> HistoryModel::batches() const
{
    QList<HistoryBatch> batches;
    for (int row = 0; row < count(); ++row)
        batches.append(valueAt(row).value<HistoryBatch>());
    return batches;
}

void HistoryModel::refresh()
{
    m_throttle.stop();
    // The newest finished records, that the stored history keeps; an address is named from
    // any record.
    const QList<HistoryBatch> batches = HistoryBatch::gathered(
        TransferHistory::kept(m_finished.records(int(TransferHistory::Limit))),
        PeerNames(m_peers.get() ? m_peers.get()->peers() : QList<DeviceInfo>(),
                  m_finished.all().records()));
    // Most reads find what is shown already, as when a peer's beacon changes nothing here.
    if (batches == this->batches())
        return;
    QStringList keys;
    QVariantList values;
    for (const HistoryBatch &batch : batches) {
        keys.append(batch.key);
        values.append(QVariant::fromValue(batch));
    }
    m_open.intersect(QSet<QString>(keys.cbegin(), keys.cend()));
    setRows(keys, values);
}

// A batch is drawn from all of its fields at once: a row whose batch changed in any way is
// redrawn whole, one that is the same is left alone.
QList<int> HistoryModel::changedRoles(const QVariant &before, const QVariant &after) const
{
    if (before.value<HistoryBatch>() == after.value<HistoryBatch>())
        return {};
    return roleNames().keys();
}
