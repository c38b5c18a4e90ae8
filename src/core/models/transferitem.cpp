// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferitem.h"

#include "core/models/transferitemjson.h"
#include "core/utils/formatbytes.h"

#include <QUuid>
#include <algorithm>

namespace {

// The UUID that the identifier is the usual text of, else null.
QUuid uuidOf(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    // fromString also takes other spellings, such as upper case or braces. Only a text that comes
    // back identical may be kept as a UUID; any other would be changed by id().
    return uuid.toString(QUuid::WithoutBraces) == id ? uuid : QUuid();
}

} // namespace

TransferItem::TransferItem(const Fields &fields, QObject *parent)
    : QObject(parent)
    , m_uuid(uuidOf(fields.id))
    , m_fileName(fields.fileName)
    , m_fileSize(fields.fileSize)
    , m_batch(sharedBatch({fields.peerName, fields.peerIp, fields.batchId}))
    , m_savePath(fields.savePath ? std::optional(SavePath {*fields.savePath, {}}) : std::nullopt)
    , m_source(fields.sourcePath ? std::make_unique<const Source>(
                   Source {*fields.sourcePath, fields.sourceFolder})
                                 : nullptr)
    , m_startTime(fields.startTime.isValid() ? fields.startTime : QDateTime::currentDateTime())
    , m_direction(fields.direction)
    , m_status(fields.status)
    , m_bytesTransferred(fields.bytesTransferred)
{
    if (m_uuid.isNull())
        rare().id = fields.id;
    if (fields.errorMessage)
        rare().errorMessage = fields.errorMessage;
    if (m_status == TransferStatus::inProgress)
        resetSpeedTracker();
}

TransferItem::~TransferItem() = default;

QString TransferItem::id() const
{
    // The rare part may exist for an error message alone, so its id is checked as well.
    if (m_rare && m_rare->id)
        return *m_rare->id;
    return m_uuid.toString(QUuid::WithoutBraces);
}

std::optional<QString> TransferItem::errorMessage() const
{
    return m_rare ? m_rare->errorMessage : std::nullopt;
}

std::optional<QString> TransferItem::sourcePath() const
{
    return m_source ? std::optional(m_source->path) : std::nullopt;
}

QString TransferItem::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void TransferItem::setStatus(TransferStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    // The estimate starts at the bytes already moved, so they do not count as speed. With any
    // other status it is freed, and speedBytesPerSec() reads 0.
    if (status == TransferStatus::inProgress)
        resetSpeedTracker();
    else
        m_speed.reset();
    Q_EMIT changed();
}

void TransferItem::setBytesTransferred(qint64 bytes)
{
    if (bytes == m_bytesTransferred)
        return;
    m_bytesTransferred = bytes;
    if (m_speed)
        m_speed->record(bytes);
    Q_EMIT changed();
}

std::optional<QString> TransferItem::savePath() const
{
    if (!m_savePath)
        return std::nullopt;
    return m_savePath->prefix + m_savePath->rest;
}

QString TransferItem::savedName() const
{
    if (m_savePath && !m_savePath->rest.isEmpty())
        return m_savePath->rest;
    return m_fileName;
}

void TransferItem::setSavePath(const QString &path)
{
    setSavePath(path, QString());
}

void TransferItem::setSavePath(const QString &prefix, const QString &rest)
{
    // The same path in other parts is no change, and the texts held stay shared.
    if (m_savePath && m_savePath->spells(prefix, rest))
        return;
    m_savePath = SavePath {prefix, rest};
    Q_EMIT changed();
}

void TransferItem::setErrorMessage(const std::optional<QString> &message)
{
    // An absent message and an empty one are different values here. Clearing a message that is
    // already absent returns before rare() would allocate.
    if (message == errorMessage())
        return;
    rare().errorMessage = message;
    Q_EMIT changed();
}

void TransferItem::setEndTime(const QDateTime &time)
{
    if (time == m_endTime)
        return;
    m_endTime = time;
    Q_EMIT changed();
}

// Split at the same place, as a receive sets its records' paths again and again, the parts are
// compared as they are, without joining them.
bool TransferItem::SavePath::spells(const QString &otherPrefix, const QString &otherRest) const
{
    // With prefixes of equal length, the joined texts match exactly when both parts match.
    // Otherwise the split may differ while the path is the same: "/in/" with "a.txt" spells the
    // same as "/in/a.txt" with an empty rest.
    if (prefix.size() == otherPrefix.size())
        return prefix == otherPrefix && rest == otherRest;
    return prefix + rest == otherPrefix + otherRest;
}

// The last batch's texts are reused while a record of it is alive and the next record names the
// same peer and batch.
std::shared_ptr<const TransferItem::Batch> TransferItem::sharedBatch(const Batch &batch)
{
    thread_local std::weak_ptr<const Batch> last;
    std::shared_ptr<const Batch> shared = last.lock();
    if (!shared || shared->peerName != batch.peerName || shared->peerIp != batch.peerIp
        || shared->id != batch.id) {
        shared = std::make_shared<const Batch>(batch);
        last = shared;
    }
    return shared;
}

TransferItem::Rare &TransferItem::rare()
{
    if (!m_rare)
        m_rare = std::make_unique<Rare>();
    return *m_rare;
}

void TransferItem::resetSpeedTracker()
{
    if (m_speed)
        m_speed->restart(m_bytesTransferred);
    else
        m_speed = std::make_unique<SpeedEstimate>(m_bytesTransferred);
}

double TransferItem::progress() const
{
    // An empty file stays at 0 whatever its status; this also keeps the division below from a zero
    // divisor.
    if (m_fileSize < 1)
        return 0;
    // Clamped because the byte count is stored unchecked: 1500 of 1000 bytes reads as 1.
    return std::clamp(double(m_bytesTransferred) / double(m_fileSize), 0.0, 1.0);
}

double TransferItem::speedBytesPerSec() const
{
    return m_speed ? m_speed->bytesPerSec() : 0;
}

QString TransferItem::speedLabel() const
{
    return SpeedEstimate::speedLabel(speedBytesPerSec());
}

QString TransferItem::etaLabel() const
{
    // Once the bytes reach the size, the difference is below 1 and the label is "0s" while there
    // is still a speed; without a speed it is a dash.
    return SpeedEstimate::remainingLabel(m_fileSize - m_bytesTransferred, speedBytesPerSec());
}

QString TransferItem::transferredLabel() const
{
    return formatBytes(m_bytesTransferred);
}

QString TransferItem::fileSizeLabel() const
{
    return formatBytes(m_fileSize);
}

QJsonObject TransferItem::toJson() const
{
    return TransferItemJson::toJson(*this);
}

QByteArray TransferItem::toJsonText() const
{
    return TransferItemJson::toJsonText(*this);
}

std::unique_ptr<TransferItem> TransferItem::fromJson(const QJsonObject &json, QString *error)
{
    return TransferItemJson::fromJson(json, error);
}
