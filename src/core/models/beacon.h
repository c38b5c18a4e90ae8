// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/deviceinfo.h"

#include <QByteArray>

#include <optional>

// The discovery datagram: the prefix "MOSSGATE:" followed by the sender's record as compact JSON,
// all in UTF-8, with no terminator, length or version.
namespace Beacon {

inline constexpr QByteArrayView prefix = "MOSSGATE:";

QByteArray encode(const DeviceInfo &device);
// The record a datagram carries, or nullopt when it is not a well-formed beacon: bytes that are
// not valid UTF-8, another prefix (the test is case-sensitive), text that is not a JSON object,
// or an object that DeviceInfo::fromJson refuses.
std::optional<DeviceInfo> decode(const QByteArray &datagram);

} // namespace Beacon
