// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/fixedpoint.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// A double has at most 1074 digits after the point and 309 before it, so this many digits
// spell its binary value exactly, with nothing rounded away.
constexpr int s_exactDigits = 1074;

std::string exactDecimal(double magnitude)
{
    std::array<char, 1500> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, s_exactDigits);
    return std::string(buffer.data(), result.ptr);
}

// Adds one unit in the last place of a text of decimal digits (with at most one point).
void incrementLastDigit(std::string &text)
{
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    text.insert(text.begin(), '1');
}

} // namespace

QString fixedPoint(double x, int digits)
{
    Q_ASSERT(digits >= 0 && digits < s_exactDigits);
    if (!std::isfinite(x))
        return QString::number(x);

    const std::string exact = exactDecimal(std::fabs(x));
    const std::size_t point = exact.find('.');
    std::string text = exact.substr(0, digits > 0 ? point + 1 + digits : point);
    // The exact expansion has every digit, so the first dropped digit alone decides: 5 or more
    // means at least half-way, which rounds to the larger magnitude.
    if (exact[point + 1 + digits] >= '5')
        incrementLastDigit(text);

    const bool negative = std::signbit(x) && text.find_first_not_of("0.") != std::string::npos;
    if (negative)
        text.insert(text.begin(), '-');
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
