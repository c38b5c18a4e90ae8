// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

class QLocalSocket;

// The user at the other end of a local socket. A name in a shared place can be taken by any
// user of the machine, so a start hands its files only to a window of its own user, and the
// window takes files only from starts of its own user.
namespace PeerUser {

// Nothing when the process at the other end of the connected socket runs as this process's
// user; otherwise whose it is ("user 65534"), or why that cannot be told. The user is the one
// the system recorded for the connection (SO_PEERCRED on Linux), on Windows the user of the
// process that holds the other end of the pipe.
std::optional<QString> foreignUser(const QLocalSocket &socket);

} // namespace PeerUser
