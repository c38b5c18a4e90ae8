// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/followedsource.h"
#include "app/components/framethrottle.h"
#include "app/components/keyedlistmodel.h"
#include "app/components/peertrust.h"
#include "core/models/deviceinfo.h"
#include "core/services/peersource.h"
#include "core/services/transferrecordsource.h"

#include <QList>
#include <QPointer>

// The peers that are ready to receive, in the discovery service's order (by name): the home
// screen's Send tab. It follows the source (the discovery service): however
// often the source announces a change, the peers are read again at most once per frame, and
// only a peer that comes, goes or announces something new changes its row. Who each peer is
// (trustMark, trustWarns) comes from the transfer service's remembered devices; without them
// the mark is empty.
class ReadyPeersModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PeerSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(TransferRecordSource *transferService READ transferService WRITE setTransferService
                   NOTIFY transferServiceChanged)

public:
    enum Role {
        DeviceRole = Qt::UserRole + 1,
        NameRole,
        IpRole,
        PlatformRole,
        // QString: "Verified", "New device · code 123 456", "Not encrypted" or the warning.
        TrustMarkRole,
        // bool: the peer is not the remembered device its name says.
        TrustWarnsRole,
    };

    explicit ReadyPeersModel(QObject *parent = nullptr);

    PeerSource *source() const { return m_source.get(); }
    void setSource(PeerSource *source);
    TransferRecordSource *transferService() const { return m_service; }
    void setTransferService(TransferRecordSource *service);

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Selects from a list given directly instead of the source's.
    void setPeers(const QList<DeviceInfo> &peers);

Q_SIGNALS:
    void sourceChanged();
    void transferServiceChanged();

protected:
    QList<int> changedRoles(const QVariant &before, const QVariant &after) const override;

private:
    void _refresh();
    void _marksChanged();
    // Only with remembered devices.
    PeerTrust _trustOf(const DeviceInfo &device) const;

    TrustStore *_trustStore() const;

    FrameThrottle m_throttle;
    FollowedSource<PeerSource> m_source;
    QPointer<TransferRecordSource> m_service;
    QMetaObject::Connection m_trustConnection;
};
