#pragma once

#include "models/deviceinfo.h"

#include <QList>
#include <QObject>
#include <QVariantList>

// The discovery service as the home screen uses it, for screen tests: a peer list the test
// fills, and a record of the calls the screen makes.
class DiscoveryFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<DeviceInfo> peers READ peers NOTIFY changed)
    // Every setReceivingMode argument, in order.
    Q_PROPERTY(QVariantList receivingCalls MEMBER m_receivingCalls NOTIFY called)
    Q_PROPERTY(int refreshCalls MEMBER m_refreshCalls NOTIFY called)

public:
    using QObject::QObject;

    QList<DeviceInfo> peers() const { return m_peers; }

    // A peer from { name, ip, platform, recv }; notifies.
    Q_INVOKABLE void addPeer(const QVariantMap &fields);
    Q_INVOKABLE void clearPeers();

    Q_INVOKABLE void setReceivingMode(bool receiving);
    Q_INVOKABLE void forceRefresh();

Q_SIGNALS:
    void changed();
    void called();

private:
    QList<DeviceInfo> m_peers;
    QVariantList m_receivingCalls;
    int m_refreshCalls = 0;
};
