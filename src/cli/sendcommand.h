#pragma once

#include "cli/command.h"
#include "cli/progressprinter.h"
#include "core/models/filesource.h"

#include <QList>

class QHostInfo;
class TransferItem;

// pebblecast send: one batch to the receiver named on the command line, by host name or
// address.
class SendCommand : public Command
{
    Q_OBJECT

public:
    SendCommand(const CliOptions &options, Startup *startup, QObject *parent = nullptr);

    void run(const DeviceInfo &self) override;
    void interrupt(int signalNumber) override;

private:
    bool _takeFiles();
    void _onHostLookedUp(const QHostInfo &info);
    void _send(const QString &address);
    void _onSendFinished(const QList<TransferItem *> &items);

    QList<FileSource> m_files;
    ProgressPrinter m_printer;
    bool m_running = false;
    // The signal that asked to stop, 0 when none came.
    int m_signal = 0;
};
