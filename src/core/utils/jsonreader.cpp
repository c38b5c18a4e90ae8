// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/jsonreader.h"

#include <QVariant>
#include <cmath>

namespace {

// The largest distance from the epoch, either way, that a date may have: 100,000,000 days.
constexpr qint64 s_maxTimeMsecs = 8'640'000'000'000'000;

std::optional<qint64> truncatedInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The parser keeps whole numbers as 64-bit integers; reading them as doubles would lose
    // digits above 2^53.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double whole = std::trunc(value.toDouble());
    // The bounds are uneven because -2^63 fits in a qint64 and 2^63 does not; the negated form
    // also turns NaN away.
    if (!(whole >= -0x1p63 && whole < 0x1p63))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

QString quoted(const QString &key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

} // namespace

JsonReader::JsonReader(const QJsonObject &object)
    : m_object(object)
{ }

void JsonReader::fail(const QString &message)
{
    // Keeps the first cause: for a missing text, required() reports "is missing" and the "is not a
    // text" that follows is dropped.
    if (m_error.isEmpty())
        m_error = message;
}

bool JsonReader::isAbsent(const QString &key) const
{
    const QJsonValue value = m_object.value(key);
    return value.isUndefined() || value.isNull();
}

QJsonValue JsonReader::required(const QString &key)
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined())
        fail(quoted(key) + QStringLiteral(" is missing"));
    return value;
}

QString JsonReader::text(const QString &key)
{
    const QJsonValue value = required(key);
    if (!value.isString())
        fail(quoted(key) + QStringLiteral(" is not a text"));
    return value.toString();
}

std::optional<QString> JsonReader::optionalText(const QString &key)
{
    if (isAbsent(key))
        return std::nullopt;
    return text(key);
}

qint64 JsonReader::integer(const QString &key)
{
    const std::optional<qint64> number = truncatedInteger(required(key));
    if (!number)
        fail(quoted(key) + QStringLiteral(" is not a number in the 64-bit range"));
    return number.value_or(0);
}

qint64 JsonReader::integerOrZero(const QString &key)
{
    return isAbsent(key) ? 0 : integer(key);
}

QDateTime JsonReader::time(const QString &key)
{
    const qint64 msecs = integer(key);
    // After a failed integer() the value is 0, which passes this check: the result is then the
    // epoch, and only error() tells it from a real time.
    if (msecs < -s_maxTimeMsecs || msecs > s_maxTimeMsecs) {
        fail(quoted(key) + QStringLiteral(" is out of the range of dates"));
        return {};
    }
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

QDateTime JsonReader::optionalTime(const QString &key)
{
    return isAbsent(key) ? QDateTime() : time(key);
}
