#pragma once

#include "app/models/framethrottle.h"
#include "app/models/keyedlistmodel.h"
#include "core/models/deviceinfo.h"

#include <QList>
#include <QPointer>

#include <functional>

// The peers that are ready to receive, in the discovery service's order (by name): the home
// screen's Send tab. It follows the source, the discovery service or a PeerSource: however
// often the source announces a change, the peers are read again at most once per frame.
class ReadyPeersModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)

public:
    enum Role {
        DeviceRole = Qt::UserRole + 1,
        NameRole,
        IpRole,
        PlatformRole,
    };

    explicit ReadyPeersModel(QObject *parent = nullptr);

    QObject *source() const { return m_source; }
    // A DiscoveryService or a PeerSource; anything else follows nothing.
    void setSource(QObject *source);

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Selects from a list given directly instead of the source's.
    void setPeers(const QList<DeviceInfo> &peers);

Q_SIGNALS:
    void sourceChanged();

private:
    void _refresh();

    QPointer<QObject> m_source;
    std::function<QList<DeviceInfo>()> m_readSource;
    QMetaObject::Connection m_sourceConnection;
    FrameThrottle m_throttle;
};
