// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Moves the calling test process into a network namespace of its own before it opens any socket:
// only a loopback interface, up, with a default route through it, so that broadcasts to
// 255.255.255.255 come back to this process's own sockets and can reach nothing else. Needs
// root; returns false with the reason otherwise (the caller skips).
bool enterPrivateNetwork(QString *reason);

// Runs `ip` with the arguments and waits; false with its output in *reason when it fails.
bool runIp(const QStringList &arguments, QString *reason);
