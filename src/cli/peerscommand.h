// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/command.h"

#include <QTimer>

// pebblecast peers: listens for a while, then lists the devices heard.
class PeersCommand : public Command
{
    Q_OBJECT

public:
    PeersCommand(const CliOptions &options, Startup *startup, QObject *parent = nullptr);

    void run(const DeviceInfo &self) override;
    void interrupt(int signalNumber) override;

private:
    void _print();

    QTimer m_wait;
};
