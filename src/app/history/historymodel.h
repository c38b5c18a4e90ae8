// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/followedsource.h"
#include "app/components/framethrottle.h"
#include "app/components/keyedlistmodel.h"
#include "app/history/finishedtransfersmodel.h"
#include "app/history/historybatch.h"
#include "core/services/peersource.h"
#include "core/services/transferrecordsource.h"

#include <QList>
#include <QSet>

// The history screen's rows: one a batch, newest first, made of the records that the stored
// history keeps and of no others, so that the screen never lists more than the history holds.
// It follows the transfer list's finished records (the transfer service's, through a proxy that
// keeps the others out) and the peers (the discovery service), which may name a batch sent to a
// typed address, and reads them again at most once per frame after either changed; a row
// changes only when what it shows has changed.
// A row may be open, showing its files; it stays open while the batch is listed.
class HistoryModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransferRecordSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(PeerSource *peers READ peers WRITE setPeers NOTIFY peersChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        RecordsRole,
        DirectionRole,
        PeerNameRole,
        WhenRole,
        SummaryRole,
        OutcomeRole,
        OutcomeLabelRole,
        OpenRole,
        // Whether the batch has files sent that did not arrive, which "Send Again" sends.
        SendsAgainRole,
    };

    explicit HistoryModel(QObject *parent = nullptr);

    TransferRecordSource *source() const { return m_finished.source(); }
    void setSource(TransferRecordSource *source);
    PeerSource *peers() const { return m_peers.get(); }
    void setPeers(PeerSource *peers);

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QList<int> changedRoles(const QVariant &before, const QVariant &after) const override;

    // The rows' batches, in order.
    QList<HistoryBatch> batches() const;
    Q_INVOKABLE void setOpen(int row, bool open);
    // The ids that remove the row's batch: every finished record of it in the list, also those
    // that the history no longer keeps, so that no older part of it comes up in its place.
    Q_INVOKABLE QStringList idsOf(int row) const;
    // Reads the transfers and the peers now.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void sourceChanged();
    void peersChanged();

private:
    FinishedTransfersModel m_finished;
    FrameThrottle m_throttle;
    FollowedSource<QAbstractItemModel> m_finishedRows;
    FollowedSource<PeerSource> m_peers;
    QSet<QString> m_open;
};
