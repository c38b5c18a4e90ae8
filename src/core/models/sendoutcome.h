// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a send ended, as the people on both sides would tell it: every file arrived; the
// receiver declined (a receiver that closes before it answers counts as declining, as the
// protocol has it); nobody answered within the sender's wait; the sender's own user cancelled;
// or it failed some other way, which the files' messages tell.
enum class SendOutcome {
    completed,
    declined,
    unanswered,
    cancelled,
    failed,
};
