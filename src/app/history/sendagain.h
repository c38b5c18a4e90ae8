// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/send/filesourcelist.h"
#include "core/models/deviceinfo.h"
#include "core/services/peersource.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class TransferItem;

// "Send Again" of a history row: the files of a sent batch that did not arrive, listed again
// (BatchRetry), and the device to send them to, for the send screen. The device is the one
// heard now under the batch's name (at the batch's address first when two share it), else the
// one heard at its address, else that address itself on the usual port, named as recorded.
class SendAgain : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // DiscoveryService, or in tests a PeerSource.
    Q_PROPERTY(PeerSource *peers READ peers WRITE setPeers NOTIFY peersChanged)
    Q_PROPERTY(DeviceInfo target READ target NOTIFY prepared)
    Q_PROPERTY(FileSourceList *files READ files CONSTANT)
    // What the person is told before the send: files left out, or that none is left to send.
    Q_PROPERTY(QString notice READ notice NOTIFY prepared)

public:
    explicit SendAgain(QObject *parent = nullptr);

    PeerSource *peers() const { return m_peers; }
    void setPeers(PeerSource *peers);
    DeviceInfo target() const { return m_target; }
    FileSourceList *files() const { return m_files; }
    QString notice() const { return m_notice; }

    // Takes a row's records (TransferItems, in batch order) and lists what goes again; true
    // when at least one file does.
    Q_INVOKABLE bool prepare(const QVariantList &records);

Q_SIGNALS:
    void peersChanged();
    void prepared();

private:
    DeviceInfo _targetOf(const TransferItem &record) const;

    QPointer<PeerSource> m_peers;
    FileSourceList *m_files;
    DeviceInfo m_target;
    QString m_notice;
};
