// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferitemjson.h"

#include "core/models/transferitem.h"
#include "core/utils/jsonreader.h"
#include "core/utils/orderedjson.h"

namespace {

JsonMembers storedMembers(const TransferItem &item)
{
    JsonMembers members {
        {QStringLiteral("id"), item.id()},
        {QStringLiteral("fileName"), item.fileName()},
        {QStringLiteral("fileSize"), item.fileSize()},
        {QStringLiteral("direction"), TransferEnums::storedName(item.direction())},
        {QStringLiteral("peerName"), item.peerName()},
        {QStringLiteral("peerIp"), item.peerIp()},
    };
    if (item.savePath())
        members.append({QStringLiteral("savePath"), *item.savePath()});
    members.append({QStringLiteral("status"), TransferEnums::storedName(item.status())});
    members.append({QStringLiteral("bytesTransferred"), item.bytesTransferred()});
    members.append({QStringLiteral("startTime"), item.startTime().toMSecsSinceEpoch()});
    if (item.endTime().isValid())
        members.append({QStringLiteral("endTime"), item.endTime().toMSecsSinceEpoch()});
    if (item.errorMessage())
        members.append({QStringLiteral("error"), *item.errorMessage()});
    // Members added later follow the others, whose order stays as it was.
    if (!item.batchId().isEmpty())
        members.append({QStringLiteral("batchId"), item.batchId()});
    if (item.savePath() && item.savedName() != item.fileName())
        members.append({QStringLiteral("savedName"), item.savedName()});
    if (item.sourcePath()) {
        members.append({QStringLiteral("sourcePath"), *item.sourcePath()});
        if (!item.sourceFolder().isEmpty())
            members.append({QStringLiteral("sourceFolder"), item.sourceFolder()});
    }
    return members;
}

// Gives the record its save path split into the save folder and the name below it, when the
// path ends in that name after a separator; else the path whole.
void setStoredSavePath(TransferItem &item, const QString &path, const QString &savedName)
{
    const qsizetype folderLength = path.size() - savedName.size();
    const bool endsInName = !savedName.isEmpty() && path.endsWith(savedName)
        && (folderLength == 0 || path.at(folderLength - 1) == u'/'
            || path.at(folderLength - 1) == u'\\');
    if (endsInName)
        item.setSavePath(path.first(folderLength), savedName);
    else
        item.setSavePath(path);
}

} // namespace

QJsonObject TransferItemJson::toJson(const TransferItem &item)
{
    // QJsonObject sorts its keys, so the order of storedMembers survives only in toJsonText.
    QJsonObject json;
    for (const auto &[key, value] : storedMembers(item))
        json.insert(key, value);
    return json;
}

QByteArray TransferItemJson::toJsonText(const TransferItem &item)
{
    return orderedCompactJson(storedMembers(item));
}

std::unique_ptr<TransferItem> TransferItemJson::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader reader(json);
    TransferItem::Fields fields {
        .id = reader.text(QStringLiteral("id")),
        .fileName = reader.text(QStringLiteral("fileName")),
        .fileSize = reader.integer(QStringLiteral("fileSize")),
        .peerName = reader.text(QStringLiteral("peerName")),
        .peerIp = reader.text(QStringLiteral("peerIp")),
        .bytesTransferred = reader.integerOrZero(QStringLiteral("bytesTransferred")),
        .errorMessage = reader.optionalText(QStringLiteral("error")),
        .startTime = reader.time(QStringLiteral("startTime")),
        .batchId = reader.optionalText(QStringLiteral("batchId")).value_or(QString()),
        .sourcePath = reader.optionalText(QStringLiteral("sourcePath")),
        .sourceFolder = reader.optionalText(QStringLiteral("sourceFolder")).value_or(QString()),
    };
    const std::optional<QString> savePath = reader.optionalText(QStringLiteral("savePath"));
    const std::optional<QString> savedName = reader.optionalText(QStringLiteral("savedName"));
    const QDateTime endTime = reader.optionalTime(QStringLiteral("endTime"));

    const auto direction =
        TransferEnums::transferDirectionFromStoredName(reader.text(QStringLiteral("direction")));
    const auto status =
        TransferEnums::transferStatusFromStoredName(reader.text(QStringLiteral("status")));
    if (!direction)
        reader.fail(QStringLiteral("\"direction\" is not a known direction"));
    if (!status)
        reader.fail(QStringLiteral("\"status\" is not a known status"));
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return nullptr;
    }

    fields.direction = *direction;
    fields.status = *status;
    auto item = std::make_unique<TransferItem>(fields);
    if (savePath)
        setStoredSavePath(*item, *savePath, savedName.value_or(fields.fileName));
    item->setEndTime(endTime);
    return item;
}
