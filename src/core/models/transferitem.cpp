#include "core/models/transferitem.h"

#include "core/models/transferitemjson.h"
#include "core/utils/formatbytes.h"

#include <QUuid>
#include <algorithm>

namespace {

std::variant<QUuid, QString> compactId(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    if (!uuid.isNull() && uuid.toString(QUuid::WithoutBraces) == id)
        return uuid;
    return id;
}

} // namespace

TransferItem::TransferItem(const Fields &fields, QObject *parent)
    : QObject(parent)
    , m_id(compactId(fields.id))
    , m_fileName(fields.fileName)
    , m_fileSize(fields.fileSize)
    , m_direction(fields.direction)
    , m_peerName(fields.peerName)
    , m_peerIp(fields.peerIp)
    , m_savePath(fields.savePath)
    , m_startTime(fields.startTime.isValid() ? fields.startTime : QDateTime::currentDateTime())
    , m_status(fields.status)
    , m_bytesTransferred(fields.bytesTransferred)
    , m_errorMessage(fields.errorMessage)
    , m_speed(fields.bytesTransferred)
{ }

QString TransferItem::id() const
{
    if (const QUuid *uuid = std::get_if<QUuid>(&m_id))
        return uuid->toString(QUuid::WithoutBraces);
    return std::get<QString>(m_id);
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
    if (status == TransferStatus::inProgress)
        resetSpeedTracker();
    Q_EMIT changed();
}

void TransferItem::setBytesTransferred(qint64 bytes)
{
    if (bytes == m_bytesTransferred)
        return;
    m_bytesTransferred = bytes;
    m_speed.record(bytes);
    Q_EMIT changed();
}

void TransferItem::setSavePath(const QString &path)
{
    if (path == m_savePath)
        return;
    m_savePath = path;
    Q_EMIT changed();
}

void TransferItem::setErrorMessage(const std::optional<QString> &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT changed();
}

void TransferItem::setEndTime(const QDateTime &time)
{
    if (time == m_endTime)
        return;
    m_endTime = time;
    Q_EMIT changed();
}

void TransferItem::resetSpeedTracker()
{
    m_speed.restart(m_bytesTransferred);
}

double TransferItem::progress() const
{
    if (m_fileSize < 1)
        return 0;
    return std::clamp(double(m_bytesTransferred) / double(m_fileSize), 0.0, 1.0);
}

double TransferItem::speedBytesPerSec() const
{
    return m_status == TransferStatus::inProgress ? m_speed.bytesPerSec() : 0;
}

QString TransferItem::speedLabel() const
{
    return SpeedEstimate::speedLabel(speedBytesPerSec());
}

QString TransferItem::etaLabel() const
{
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
