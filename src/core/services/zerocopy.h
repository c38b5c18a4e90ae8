// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QAbstractSocket;

// File data moved between files and sockets inside the kernel, without passing through the
// program's memory: on Linux with sendfile (file to socket) and splice (socket through a pipe
// to a file). Elsewhere every function fails and isEnabled() is false, and the sessions copy
// the data through their buffers instead.
namespace ZeroCopy {

// Whether the sessions that start now move file data inside the kernel: on Linux unless the
// environment variable PEBBLECAST_PORTABLE_IO is set to 1, which tests and benchmarks use to
// run the portable path.
bool isEnabled();
// Whether isEnabled() and the socket's bytes on the wire are the data itself: not so on an
// encrypted connection.
bool isEnabledFor(const QAbstractSocket &socket);

// Sends up to count bytes from the file's current offset to the non-blocking socket and
// advances the offset. Returns the bytes sent, 0 at the end of the file, or -1 with *error set
// to the errno (EAGAIN when the socket takes nothing now). A connection the peer has closed
// fails with EPIPE instead of raising SIGPIPE.
qint64 sendFile(qintptr socket, int file, qint64 count, int *error);

// Whether an errno of sendFile comes from reading the file rather than from the socket.
bool isFileError(int error);

} // namespace ZeroCopy
