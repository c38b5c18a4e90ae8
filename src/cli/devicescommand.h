// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/command.h"

// pebblecast devices: lists the devices remembered by their certificates, one a line: name,
// the code both ends show, when a transfer with it last completed, and the fingerprint.
// pebblecast devices forget NAME forgets one.
class DevicesCommand : public Command
{
    Q_OBJECT

public:
    using Command::Command;

    void run(const DeviceInfo &self) override;
    void interrupt(int signalNumber) override;

private:
    void _list();
    void _forget();
};
