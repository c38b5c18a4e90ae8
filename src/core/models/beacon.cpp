// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/beacon.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QString decodedKey(QStringView literal)
{
    if (!literal.contains(QLatin1Char('\\')))
        return literal.sliced(1, literal.size() - 2).toString();
    const QByteArray array = '[' + literal.toUtf8() + ']';
    return QJsonDocument::fromJson(array).array().at(0).toString();
}

// Qt's parser stores a number with a whole value as an integer even when it is written with a
// fraction or an exponent (45679.0, 4.5679e4), so whether the port is an integer is read from
// the text: every top-level "port" member must be written as digits with an optional minus.
// The text is known to be a valid JSON object.
bool portIsWrittenAsInteger(QStringView json)
{
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    int depth = 0;
    bool atKey = false;
    QString key;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const QChar c = json[i];
        if (c == QLatin1Char('"')) {
            qsizetype end = i + 1;
            while (json[end] != QLatin1Char('"'))
                end += json[end] == QLatin1Char('\\') ? 2 : 1;
            if (depth == 1 && atKey)
                key = decodedKey(json.sliced(i, end - i + 1));
            atKey = false;
            i = end;
        } else if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            atKey = ++depth == 1;
        } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 1) {
            atKey = true;
        } else if (c == QLatin1Char(':') && depth == 1 && key == QLatin1String("port")) {
            qsizetype end = i + 1;
            while (end < json.size() && json[end] != QLatin1Char(',')
                   && json[end] != QLatin1Char('}'))
                ++end;
            if (!integer.match(json.sliced(i + 1, end - i - 1).trimmed()).hasMatch())
                return false;
        }
    }
    return true;
}

} // namespace

namespace Beacon {

QByteArray encode(const DeviceInfo &device)
{
    return prefix.toByteArray() + device.toBeacon().toUtf8();
}

std::optional<DeviceInfo> decode(const QByteArray &datagram)
{
    // A byte-order mark is kept as a character, so a datagram that starts with one does not
    // begin with the prefix. Stateless, so that a sequence cut at the end is an error instead
    // of bytes kept back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(datagram);
    if (utf8.hasError() || !text.startsWith(QLatin1String(prefix)))
        return std::nullopt;
    const QStringView jsonText = QStringView(text).sliced(prefix.size());
    const QJsonDocument json = QJsonDocument::fromJson(jsonText.toUtf8());
    if (!json.isObject() || !portIsWrittenAsInteger(jsonText))
        return std::nullopt;
    return DeviceInfo::fromJson(json.object());
}

} // namespace Beacon
