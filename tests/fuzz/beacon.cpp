// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The beacon decoder over any datagram. A datagram it accepts must describe a device at a dotted
// IPv4 address whose own beacon decodes to the same record again.

#include "core/models/beacon.h"
#include "fuzzsupport.h"

#include <QByteArray>
#include <QHostAddress>

#include <cstddef>
#include <cstdint>

using FuzzSupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::quietQt();
    const std::optional<DeviceInfo> device =
        Beacon::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!device)
        return 0;
    const QHostAddress address(device->ip());
    check(address.protocol() == QAbstractSocket::IPv4Protocol
          && address.toString() == device->ip());
    const std::optional<DeviceInfo> again = Beacon::decode(Beacon::encode(*device));
    check(again.has_value());
    check(again->id() == device->id() && again->name() == device->name()
          && again->ip() == device->ip() && again->port() == device->port()
          && again->isReceiving() == device->isReceiving()
          && again->platform() == device->platform());
    return 0;
}
