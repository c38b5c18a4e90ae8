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
    void interrupt() override;

private:
    void _onSendFinished(const QList<TransferItem *> &items);

    ProgressPrinter m_printer;
    bool m_running = false;
};
