// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace FriendlyError {

// The message a user sees for a failed send, chosen from the failure's text: the first known
// phrase found in it (case-insensitively) decides; anything else is a generic failure.
QString friendlyError(const QString &errorText);

} // namespace FriendlyError
