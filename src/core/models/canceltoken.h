// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The cancellation flag of one send or one receive. It only goes from false to true: a new
// operation takes a new token. Shared between the service that cancels and the session that
// checks it at its fixed points.
class CancelToken
{
public:
    bool isCancelled() const { return m_cancelled; }

    bool cancel()
    {
        m_cancelled = true;
        return true;
    }

private:
    bool m_cancelled = false;
};
