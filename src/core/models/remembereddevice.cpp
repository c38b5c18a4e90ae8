// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/remembereddevice.h"

#include "core/utils/fingerprint.h"
#include "core/utils/orderedjson.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray RememberedDevice::toJsonText() const
{
    return orderedCompactJson({
        {QStringLiteral("name"), name},
        {QStringLiteral("fingerprint"), fingerprint},
        {QStringLiteral("lastSeen"), lastSeen.toString(Qt::ISODateWithMs)},
        {QStringLiteral("autoAccept"), autoAccept},
    });
}

std::optional<RememberedDevice> RememberedDevice::fromJsonText(const QString &text)
{
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue name = json.value(QStringLiteral("name"));
    RememberedDevice device {
        .name = name.toString(),
        .fingerprint = json.value(QStringLiteral("fingerprint")).toString(),
        .lastSeen = QDateTime::fromString(json.value(QStringLiteral("lastSeen")).toString(),
                                          Qt::ISODateWithMs),
        .autoAccept = json.value(QStringLiteral("autoAccept")).toBool(),
    };
    if (!name.isString() || !Fingerprint::isValid(device.fingerprint))
        return std::nullopt;
    return device;
}
