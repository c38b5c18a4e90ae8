#include "beacon.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace Beacon {

QByteArray encode(const DeviceInfo &device)
{
    return prefix.toByteArray() + device.toBeacon().toUtf8();
}

std::optional<DeviceInfo> decode(const QByteArray &datagram)
{
    // A byte-order mark is kept as a character, so a datagram that starts with one does not
    // begin with the prefix.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(datagram);
    if (utf8.hasError() || !text.startsWith(QLatin1String(prefix)))
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(text.mid(prefix.size()).toUtf8());
    if (!json.isObject())
        return std::nullopt;
    return DeviceInfo::fromJson(json.object());
}

} // namespace Beacon
