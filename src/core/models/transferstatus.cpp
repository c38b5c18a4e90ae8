// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferstatus.h"

#include <array>

namespace TransferEnums {

namespace {

// The order must match the declaration of TransferStatus: failed has value 3 and so finds "failed"
// at index 3.
constexpr std::array s_statusNames = {
    QLatin1String("pending"), QLatin1String("inProgress"), QLatin1String("completed"),
    QLatin1String("failed"),  QLatin1String("cancelled"),
};

constexpr std::array s_directionNames = {
    QLatin1String("sending"),
    QLatin1String("receiving"),
};

template<typename Enum, std::size_t N>
std::optional<Enum> fromName(const std::array<QLatin1String, N> &names, const QString &name)
{
    // The match is exact and case-sensitive, so "Failed" or an empty name ends in nullopt.
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i])
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace

bool isFinalStatus(TransferStatus status)
{
    return status == TransferStatus::completed || status == TransferStatus::failed
        || status == TransferStatus::cancelled;
}

QString storedName(TransferStatus status)
{
    // A value beyond the table makes at() throw std::out_of_range.
    return s_statusNames.at(static_cast<std::size_t>(status));
}

QString storedName(TransferDirection direction)
{
    return s_directionNames.at(static_cast<std::size_t>(direction));
}

std::optional<TransferStatus> transferStatusFromStoredName(const QString &name)
{
    return fromName<TransferStatus>(s_statusNames, name);
}

std::optional<TransferDirection> transferDirectionFromStoredName(const QString &name)
{
    return fromName<TransferDirection>(s_directionNames, name);
}

} // namespace TransferEnums
