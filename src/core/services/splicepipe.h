// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// A pipe through which received data moves from a socket into a file inside the kernel, with
// Linux's splice, without passing through the program's memory. Elsewhere it is never valid.
class SplicePipe
{
public:
    struct Moved
    {
        // The bytes moved into the file; 0 when the socket has none now or has ended.
        qint64 bytes = 0;
        // On failure the errno, and whether the file (rather than the socket) failed.
        int error = 0;
        bool fileFailed = false;
    };

    SplicePipe();
    ~SplicePipe();
    Q_DISABLE_COPY_MOVE(SplicePipe)

    bool isValid() const { return m_read >= 0; }

    // Moves at most maxBytes of what the non-blocking socket holds now into the file at its
    // offset, and never more: every byte taken from the socket reaches the file, or the move
    // fails.
    Moved move(qintptr socket, int file, qint64 maxBytes);

private:
    int m_read = -1;
    int m_write = -1;
    qint64 m_capacity = 0;
};
