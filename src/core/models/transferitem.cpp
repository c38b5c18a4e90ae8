#include "models/transferitem.h"

#include "utils/fixedpoint.h"
#include "utils/jsonreader.h"
#include "utils/orderedjson.h"

#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// The speed is averaged over at least this long, so that two readings close together agree.
constexpr qint64 s_speedIntervalMsecs = 500;
constexpr qint64 s_kib = 1024;
constexpr qint64 s_mib = 1024 * s_kib;
constexpr qint64 s_gib = 1024 * s_mib;

qint64 steadyMsecs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TransferItem::Clock &speedClock()
{
    static TransferItem::Clock clock = steadyMsecs;
    return clock;
}

QString noValue()
{
    return QString(QChar(0x2014));
}

// Whole seconds, a half going away from zero; a remaining time too long for 64 bits (a
// near-zero speed) is shown as the longest one.
qint64 roundedSeconds(double seconds)
{
    const double rounded = std::round(seconds);
    return rounded < 0x1p63 ? static_cast<qint64>(rounded) : std::numeric_limits<qint64>::max();
}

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
    return members;
}

} // namespace

TransferItem::TransferItem(const Fields &fields, QObject *parent)
    : QObject(parent)
    , m_id(fields.id)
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
{
    // Sampling from the bytes already moved keeps them out of the first speed reading.
    resetSpeedTracker();
}

QString TransferItem::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void TransferItem::setSpeedClock(Clock clock)
{
    speedClock() = clock ? std::move(clock) : Clock(steadyMsecs);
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
    m_lastSpeed = 0;
    m_speedSampleMsecs = speedClock()();
    m_speedSampleBytes = m_bytesTransferred;
}

double TransferItem::progress() const
{
    if (m_fileSize < 1)
        return 0;
    return std::clamp(double(m_bytesTransferred) / double(m_fileSize), 0.0, 1.0);
}

double TransferItem::speedBytesPerSec()
{
    if (m_status != TransferStatus::inProgress)
        return 0;
    const qint64 now = speedClock()();
    const qint64 elapsedMsecs = now - m_speedSampleMsecs;
    if (elapsedMsecs < s_speedIntervalMsecs)
        return m_lastSpeed;
    const qint64 delta = m_bytesTransferred - m_speedSampleBytes;
    m_lastSpeed = delta < 1 ? 0.0 : double(delta) * 1000.0 / double(elapsedMsecs);
    m_speedSampleMsecs = now;
    m_speedSampleBytes = m_bytesTransferred;
    return m_lastSpeed;
}

QString TransferItem::speedLabel()
{
    const double speed = speedBytesPerSec();
    if (speed <= 0)
        return noValue();
    if (speed < s_kib)
        return fixedPoint(speed, 0) + QStringLiteral(" B/s");
    if (speed < s_mib)
        return fixedPoint(speed / s_kib, 1) + QStringLiteral(" KB/s");
    return fixedPoint(speed / s_mib, 1) + QStringLiteral(" MB/s");
}

QString TransferItem::etaLabel()
{
    if (m_status != TransferStatus::inProgress)
        return noValue();
    const double speed = speedBytesPerSec();
    if (speed <= 0)
        return noValue();
    const qint64 remaining = m_fileSize - m_bytesTransferred;
    if (remaining < 1)
        return QStringLiteral("0s");
    const qint64 seconds = roundedSeconds(double(remaining) / speed);
    if (seconds < 60)
        return QStringLiteral("%1s").arg(seconds);
    if (seconds >= 3600)
        return QStringLiteral("%1h %2m").arg(seconds / 3600).arg(seconds % 3600 / 60);
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}

QString TransferItem::_formatBytes(qint64 bytes)
{
    if (bytes < s_kib)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < s_mib)
        return fixedPoint(double(bytes) / s_kib, 1) + QStringLiteral(" KB");
    if (bytes < s_gib)
        return fixedPoint(double(bytes) / s_mib, 2) + QStringLiteral(" MB");
    return fixedPoint(double(bytes) / s_gib, 2) + QStringLiteral(" GB");
}

QJsonObject TransferItem::toJson() const
{
    QJsonObject json;
    for (const auto &[key, value] : storedMembers(*this))
        json.insert(key, value);
    return json;
}

QByteArray TransferItem::toJsonText() const
{
    return orderedCompactJson(storedMembers(*this));
}

std::unique_ptr<TransferItem> TransferItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader reader(json);
    Fields fields {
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
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return nullptr;
    }

    fields.direction = *direction;
    fields.status = *status;
    auto item = std::make_unique<TransferItem>(fields);
    item->m_endTime = endTime;
    return item;
}
