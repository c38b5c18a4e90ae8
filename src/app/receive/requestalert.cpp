// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/receive/requestalert.h"

#include "app/logcategories.h"
#include "core/utils/formatbytes.h"
#include "core/utils/formatcount.h"
#include "core/utils/printable.h"

#include <QDBusMessage>
#include <QVariantMap>

RequestAlert::RequestAlert(QObject *parent)
    : RequestAlert(QDBusConnection::sessionBus(), parent)
{ }

RequestAlert::RequestAlert(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{ }

void RequestAlert::alert(QWindow *window, IncomingRequest *request)
{
    if (!window || !request)
        return;
    if (window->isActive() && !(window->windowStates() & Qt::WindowMinimized))
        return;
    window->alert(0);
    _notify(*request);
}

QString RequestAlert::summary(const IncomingRequest &request)
{
    return request.fileCount() == 1 ? QStringLiteral("Incoming File")
                                    : QStringLiteral("Incoming Files");
}

QString RequestAlert::body(const IncomingRequest &request)
{
    const qsizetype count = request.fileCount();
    // One arg() for all parts: a chained one would fill a "%2" inside the sender's name.
    return QStringLiteral("%1 wants to send you %2 %3 (%4).")
        .arg(request.senderName().toHtmlEscaped(), formatCount(count),
             count == 1 ? QStringLiteral("file") : QStringLiteral("files"),
             formatBytes(request.totalSize()));
}

void RequestAlert::_notify(const IncomingRequest &request)
{
    if (!m_bus.isConnected()) {
        qCInfo(lcAlert) << "[Alert] No session bus: no desktop notification";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("Pebblecast") << 0u << QStringLiteral("pebblecast") << summary(request)
         << body(request) << QStringList() << QVariantMap() << -1;
    // Asynchronous, and no answer is awaited: without a notification service the call simply
    // fails, and the window's own request for attention stays.
    m_bus.send(call);
    qCInfo(lcAlert).noquote() << "[Alert] Desktop notification:"
                              << printable(summary(request)) + u':' << printable(body(request));
}
