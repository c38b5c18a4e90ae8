/*
 * Stands in for peer discovery: peers come from maps, calls are only recorded, and each change
 * emits the signal its properties notify with.
 */
#include "discoveryfixture.h"

#include "services/discoveryservice.h"

#include <QDateTime>

void DiscoveryFixture::addPeer(const QVariantMap &fields)
{
    // A map without "recv" gives a receiving peer; a missing name, ip or platform becomes an empty
    // string.
    m_peers.append(DeviceInfo(
        DiscoveryService::generateId(), fields.value(QStringLiteral("name")).toString(),
        fields.value(QStringLiteral("ip")).toString(), 45679, QDateTime::currentDateTime(),
        fields.value(QStringLiteral("recv"), true).toBool(),
        fields.value(QStringLiteral("platform")).toString()));
    Q_EMIT changed();
}

void DiscoveryFixture::clearPeers()
{
    m_peers.clear();
    Q_EMIT changed();
}

void DiscoveryFixture::setReceivingMode(bool receiving)
{
    m_receivingCalls.append(receiving);
    Q_EMIT called();
}

void DiscoveryFixture::forceRefresh()
{
    ++m_refreshCalls;
    Q_EMIT called();
}
