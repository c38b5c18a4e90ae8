#pragma once

#include "keyedlistmodel.h"
#include "models/deviceinfo.h"

#include <QList>

// The peers that are ready to receive, in the discovery service's order (by name): the home
// screen's Send tab. The source is the discovery service (property "peers").
class ReadyPeersModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        DeviceRole = Qt::UserRole + 1,
        NameRole,
        IpRole,
        PlatformRole,
    };

    explicit ReadyPeersModel(QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Selects from a list given directly instead of the source's.
    void setPeers(const QList<DeviceInfo> &peers);

protected:
    void read(const QVariant &list) override;
};
