// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/command.h"
#include "cli/progressprinter.h"
#include "core/models/filesource.h"
#include "core/models/sendoutcome.h"
#include "core/services/droppeditemsindexer.h"

#include <QList>
#include <QPointer>

#include <optional>

class QHostInfo;
class SendSession;
class TransferItem;

// pebblecast send: one batch to the receiver named on the command line, by host name or
// address. Before it connects it listens for the receiver's beacon, at most 3 s, to
// learn whether it encrypts and with which certificate; --fingerprint names the certificate
// and --plain sends in the clear, both without waiting. A receiver that takes the name of a
// remembered device with another certificate, or with none, is refused. With --retry it sends
// the files of this user's last batch sent that did not arrive instead; a batch that ends
// without all its files says the command that sends the rest.
class SendCommand : public Command
{
    Q_OBJECT

public:
    SendCommand(const CliOptions &options, Startup *startup, QObject *parent = nullptr);

    void run(const DeviceInfo &self) override;
    void interrupt(int signalNumber) override;

private:
    bool _takeFiles();
    std::optional<int> _takeUnsentFiles();
    bool _checked(const QList<DroppedItemsIndexer::LeftOut> &leftOut);
    void _onHostLookedUp(const QHostInfo &info);
    void _send(const QString &address);
    void _onBeacon(const DeviceInfo &device);
    DeviceInfo _target(const QString &name, const QString &fingerprint) const;
    void _sendTo(const DeviceInfo &target);
    void _refuseImpostor(const DeviceInfo &device);
    void _onSendFinished(const QList<TransferItem *> &items, SendOutcome outcome);

    QList<FileSource> m_files;
    QString m_address;
    ProgressPrinter m_printer;
    bool m_running = false;
    // The batch on its way; the transfer service deletes it once it has finished.
    QPointer<SendSession> m_job;
    // The signal that asked to stop, 0 when none came.
    int m_signal = 0;
};
