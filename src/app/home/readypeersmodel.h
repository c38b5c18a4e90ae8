#pragma once

#include "app/components/framethrottle.h"
#include "app/components/keyedlistmodel.h"
#include "app/components/peertrust.h"
#include "core/models/deviceinfo.h"

#include <QList>
#include <QPointer>

class FileTransferService;

// The peers that are ready to receive, in the discovery service's order (by name): the home
// screen's Send tab. It follows the source, the discovery service or a PeerSource: however
// often the source announces a change, the peers are read again at most once per frame, and
// only a peer that comes, goes or announces something new changes its row. Who each peer is
// (trustMark, trustWarns) comes from the transfer service's remembered devices; without a
// transfer service the mark is empty.
class ReadyPeersModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QObject *transferService READ transferService WRITE setTransferService NOTIFY
                   transferServiceChanged)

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

    QObject *source() const { return m_source; }
    // A DiscoveryService or a PeerSource; anything else follows nothing.
    void setSource(QObject *source);
    QObject *transferService() const;
    // A FileTransferService; anything else leaves the marks empty.
    void setTransferService(QObject *service);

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
    // Only with a transfer service.
    PeerTrust _trustOf(const DeviceInfo &device) const;

    QPointer<QObject> m_source;
    QPointer<FileTransferService> m_service;
    QMetaObject::Connection m_trustConnection;
    QMetaObject::Connection m_sourceConnection;
    FrameThrottle m_throttle;
};
