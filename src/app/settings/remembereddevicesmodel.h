// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/keyedlistmodel.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TransferRecordSource;
class TrustStore;

// The devices the transfer service remembers, by name, for the settings screen: each with the
// code both ends show, when a transfer with it last completed, and whether its batches are
// accepted without asking. It follows the remembered devices; a change touches only the rows
// that changed, so that a delegate with the keyboard stays.
class RememberedDevicesModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransferRecordSource *transferService READ transferService WRITE setTransferService
                   NOTIFY transferServiceChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        // QString: "123 456".
        CodeRole,
        // QString: "Last seen: 2 Jan 2027, 18:02", or "Last seen: unknown" for an entry
        // stored without the time.
        LastSeenRole,
        AutoAcceptRole,
    };

    explicit RememberedDevicesModel(QObject *parent = nullptr);

    TransferRecordSource *transferService() const;
    // One that remembers no device lists nothing.
    void setTransferService(TransferRecordSource *service);

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    Q_INVOKABLE void forget(int row);
    Q_INVOKABLE void setAutoAccept(int row, bool on);

    static QString lastSeenText(const QDateTime &lastSeen);

Q_SIGNALS:
    void transferServiceChanged();

protected:
    QList<int> changedRoles(const QVariant &before, const QVariant &after) const override;

private:
    void _refresh();
    // The service's remembered devices, null without a service that remembers them.
    TrustStore *_store() const;

    QPointer<TransferRecordSource> m_service;
    QMetaObject::Connection m_storeConnection;
};
