// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/byteformat.h"

#include "core/utils/formatbytes.h"

QString ByteFormat::format(qint64 bytes)
{
    return formatBytes(bytes);
}
