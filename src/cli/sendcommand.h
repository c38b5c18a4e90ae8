#pragma once

#include "cli/command.h"
#include "cli/progressprinter.h"

#include <QList>

class TransferItem;

// pebblecast send: one batch to the receiver named on the command line.
class SendCommand : public Command
{
    Q_OBJECT

public:
    SendCommand(const CliOptions &options, Startup *startup, QObject *parent = nullptr);

    void run(const DeviceInfo &self) override;
    void interrupt(int signalNumber) override;

private:
    void _onSendFinished(const QList<TransferItem *> &items);

    ProgressPrinter m_printer;
    bool m_running = false;
    // The signal that asked to stop, 0 when none came.
    int m_signal = 0;
};
