// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/friendlyerror.h"

#include <QLatin1StringView>

#include <array>
#include <utility>

namespace FriendlyError {

QString friendlyError(const QString &errorText)
{
    static const QString notAvailable = QStringLiteral("Receiver is not available.");
    static const QString timedOut = QStringLiteral("Connection timed out. Is the receiver online?");
    // Checked in this order: a text that holds several phrases gets the first one's message.
    static const std::array<std::pair<QLatin1StringView, QString>, 9> table {{
        {QLatin1StringView("declined"), QStringLiteral("Receiver declined the request.")},
        {QLatin1StringView("connection reset"), notAvailable},
        {QLatin1StringView("errno = 104"), notAvailable},
        {QLatin1StringView("connection refused"), notAvailable},
        {QLatin1StringView("broken pipe"), notAvailable},
        {QLatin1StringView("timed out"), timedOut},
        {QLatin1StringView("timeout"), timedOut},
        {QLatin1StringView("certificate"), QStringLiteral("The receiver could not be verified.")},
        {QLatin1StringView("handshake"),
         QStringLiteral("Could not set up an encrypted connection.")},
    }};
    const QString lower = errorText.toLower();
    for (const auto &[phrase, message] : table) {
        if (lower.contains(phrase))
            return message;
    }
    return QStringLiteral("Transfer failed. Please try again.");
}

} // namespace FriendlyError
