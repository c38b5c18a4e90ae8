/*
 * Converts a transfer record to its stored JSON form and back. Both writers take their members
 * from storedMembers, so the object and the text hold the same keys and values. fromJson reads
 * those keys again, gathers failures in one reader, and builds an item only when nothing failed. A
 * key renamed on one side must be renamed on the other, and records already stored would still
 * carry the old one.
 */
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
    // Absent optional values leave their key out instead of writing a null or an empty text.
    if (item.savePath())
        members.append({QStringLiteral("savePath"), *item.savePath()});
    members.append({QStringLiteral("status"), TransferEnums::storedName(item.status())});
    members.append({QStringLiteral("bytesTransferred"), item.bytesTransferred()});
    // Times are stored as UTC milliseconds since the epoch, so the time zone of the QDateTime is
    // not kept.
    members.append({QStringLiteral("startTime"), item.startTime().toMSecsSinceEpoch()});
    if (item.endTime().isValid())
        members.append({QStringLiteral("endTime"), item.endTime().toMSecsSinceEpoch()});
    if (item.errorMessage())
        members.append({QStringLiteral("error"), *item.errorMessage()});
    return members;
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
    // Designated initialisers must follow the order in which Fields declares its members.
    // direction and status are left at their defaults here, since their names have to be checked
    // first.
    TransferItem::Fields fields {
        .id = reader.text(QStringLiteral("id")),
        .fileName = reader.text(QStringLiteral("fileName")),
        .fileSize = reader.integer(QStringLiteral("fileSize")),
        .peerName = reader.text(QStringLiteral("peerName")),
        .peerIp = reader.text(QStringLiteral("peerIp")),
        .savePath = reader.optionalText(QStringLiteral("savePath")),
        .bytesTransferred = reader.integerOrZero(QStringLiteral("bytesTransferred")),
        .errorMessage = reader.optionalText(QStringLiteral("error")),
        .startTime = reader.time(QStringLiteral("startTime")),
    };
    const QDateTime endTime = reader.optionalTime(QStringLiteral("endTime"));

    const auto direction =
        TransferEnums::transferDirectionFromStoredName(reader.text(QStringLiteral("direction")));
    const auto status =
        TransferEnums::transferStatusFromStoredName(reader.text(QStringLiteral("status")));
    if (!direction)
        reader.fail(QStringLiteral("\"direction\" is not a known direction"));
    if (!status)
        reader.fail(QStringLiteral("\"status\" is not a known status"));
    // One check after all the reads covers every member, and it has to come before the two
    // optionals are dereferenced below.
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return nullptr;
    }

    fields.direction = *direction;
    fields.status = *status;
    // A record stored as inProgress starts a new speed measurement here, from its stored byte
    // count.
    auto item = std::make_unique<TransferItem>(fields);
    // Fields has no end time, so it is set afterwards; nobody is connected to the new item yet to
    // hear changed().
    item->setEndTime(endTime);
    return item;
}
