// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settings/remembereddevicesmodel.h"

#include "core/services/transferrecordsource.h"
#include "core/services/truststore.h"

RememberedDevicesModel::RememberedDevicesModel(QObject *parent)
    : KeyedListModel(parent)
{ }

TransferRecordSource *RememberedDevicesModel::transferService() const
{
    return m_service;
}

void RememberedDevicesModel::setTransferService(TransferRecordSource *service)
{
    if (m_service == service)
        return;
    disconnect(m_storeConnection);
    m_service = service;
    if (TrustStore *store = _store())
        m_storeConnection =
            connect(store, &TrustStore::changed, this, &RememberedDevicesModel::_refresh);
    Q_EMIT transferServiceChanged();
    _refresh();
}

QHash<int, QByteArray> RememberedDevicesModel::roleNames() const
{
    return {{NameRole, "name"},
            {CodeRole, "code"},
            {LastSeenRole, "lastSeen"},
            {AutoAcceptRole, "autoAccept"}};
}

QVariant RememberedDevicesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto device = valueAt(index.row()).value<RememberedDevice>();
    switch (role) {
    case NameRole:
        return device.name;
    case CodeRole:
        return m_service ? TrustStore::pairingCode(m_service->ownFingerprint(), device.fingerprint)
                         : QString();
    case LastSeenRole:
        return lastSeenText(device.lastSeen);
    case AutoAcceptRole:
        return device.autoAccept;
    default:
        return {};
    }
}

void RememberedDevicesModel::forget(int row)
{
    if (_store() && row >= 0 && row < count())
        _store()->forget(valueAt(row).value<RememberedDevice>().name);
}

void RememberedDevicesModel::setAutoAccept(int row, bool on)
{
    if (_store() && row >= 0 && row < count())
        _store()->setAutoAccept(valueAt(row).value<RememberedDevice>().fingerprint, on);
}

QString RememberedDevicesModel::lastSeenText(const QDateTime &lastSeen)
{
    if (!lastSeen.isValid())
        return QStringLiteral("Last seen: unknown");
    return QStringLiteral("Last seen: ")
        + lastSeen.toLocalTime().toString(QStringLiteral("d MMM yyyy, HH:mm"));
}

QList<int> RememberedDevicesModel::changedRoles(const QVariant &before, const QVariant &after) const
{
    const auto old = before.value<RememberedDevice>();
    const auto now = after.value<RememberedDevice>();
    QList<int> roles;
    if (old.name != now.name)
        roles.append(NameRole);
    if (old.lastSeen != now.lastSeen)
        roles.append(LastSeenRole);
    if (old.autoAccept != now.autoAccept)
        roles.append(AutoAcceptRole);
    return roles;
}

// Keyed by certificate: a device that renamed itself keeps its row.
void RememberedDevicesModel::_refresh()
{
    QStringList keys;
    QVariantList values;
    if (const TrustStore *store = _store()) {
        for (const RememberedDevice &device : store->devices()) {
            keys.append(device.fingerprint);
            values.append(QVariant::fromValue(device));
        }
    }
    setRows(keys, values);
}

TrustStore *RememberedDevicesModel::_store() const
{
    return m_service ? m_service->trustStore() : nullptr;
}
