// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// Reads the members of a decoded JSON record by the stored-record rules: texts must be texts,
// numbers are truncated toward zero to whole integers, a missing or null optional member is
// absent, and times are milliseconds since the epoch within the range a date can hold.
// Every read returns a value; the first failing read is remembered in error(), and a record
// whose reader has an error must be dropped as a whole.
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object);

    QString text(const QString &key);
    std::optional<QString> optionalText(const QString &key);
    qint64 integer(const QString &key);
    qint64 integerOrZero(const QString &key);
    QDateTime time(const QString &key);
    QDateTime optionalTime(const QString &key); // invalid when absent

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Records a failure found by the caller, such as an unknown enumeration name.
    void fail(const QString &message);

private:
    bool isAbsent(const QString &key) const;
    QJsonValue required(const QString &key);

    QJsonObject m_object;
    QString m_error;
};
