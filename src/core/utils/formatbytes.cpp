// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/formatbytes.h"

#include "core/utils/fixedpoint.h"

namespace {

constexpr qint64 s_kib = 1024;
constexpr qint64 s_mib = 1024 * s_kib;
constexpr qint64 s_gib = 1024 * s_mib;

} // namespace

QString formatBytes(qint64 bytes)
{
    if (bytes < s_kib)
        return QString::number(bytes) + QStringLiteral(" B");
    // The unit is chosen before rounding, so 1048575 bytes give "1024.0 KB", not "1.00 MB".
    if (bytes < s_mib)
        return fixedPoint(double(bytes) / s_kib, 1) + QStringLiteral(" KB");
    if (bytes < s_gib)
        return fixedPoint(double(bytes) / s_mib, 2) + QStringLiteral(" MB");
    return fixedPoint(double(bytes) / s_gib, 2) + QStringLiteral(" GB");
}
