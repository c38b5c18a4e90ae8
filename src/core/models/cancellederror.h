// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/transfererror.h"

// The error of a transfer that the user stopped. It is a TransferError value like every other
// failure; the name marks the one failure that callers treat as a cancellation, not a fault.
class CancelledError : public TransferError
{
public:
    CancelledError()
        : TransferError(Kind::Cancelled, QStringLiteral("Transfer cancelled by user."))
    { }
};
