// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/portalfilechooser.h"

#include "app/logcategories.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString s_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString s_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString s_interface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString s_request = QStringLiteral("org.freedesktop.portal.Request");

// Folder choice came with version 3 of the interface.
constexpr uint s_foldersVersion = 3;

bool hasPortal(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return false;
    const QDBusConnectionInterface *names = bus.interface();
    return names->isServiceRegistered(s_service).value()
        || names->activatableServiceNames().value().contains(s_service);
}

} // namespace

PortalFileChooser::PortalFileChooser(QObject *parent)
    : PortalFileChooser(QDBusConnection::sessionBus(), parent)
{ }

PortalFileChooser::PortalFileChooser(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_available(hasPortal(bus))
{ }

void PortalFileChooser::open(const QString &title, bool folders, bool multiple,
                             const QString &startFolder)
{
    if (!m_available) {
        Q_EMIT failed();
        return;
    }
    if (!folders) {
        _ask(title, false, multiple, startFolder);
        return;
    }
    // Nothing on the window's thread waits for the portal: its version comes as an answer too.
    QDBusMessage call = QDBusMessage::createMethodCall(
        s_service, s_path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << s_interface << QStringLiteral("version");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, title, startFolder](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *w;
                if (reply.isError() || reply.value().variant().toUInt() < s_foldersVersion) {
                    Q_EMIT failed();
                    return;
                }
                _ask(title, true, false, startFolder);
            });
}

void PortalFileChooser::_ask(const QString &title, bool folders, bool multiple,
                             const QString &startFolder)
{
    // The portal answers on a request object named after our unique name and a token of ours;
    // listening there before the call leaves no gap for a quick answer to fall into.
    const QString token = QStringLiteral("pebblecast%1").arg(++m_requests);
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    _listen(QStringLiteral("%1/request/%2/%3").arg(s_path, sender, token));

    QVariantMap options {
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("modal"), true},
        {QStringLiteral("multiple"), multiple && !folders},
        {QStringLiteral("directory"), folders},
    };
    if (!startFolder.isEmpty())
        // A byte string ending in NUL, as the portal takes paths.
        options.insert(QStringLiteral("current_folder"), startFolder.toUtf8().append('\0'));
    QDBusMessage call =
        QDBusMessage::createMethodCall(s_service, s_path, s_interface, QStringLiteral("OpenFile"));
    call << QString() << title << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            qCInfo(lcPortal).noquote()
                << "[Portal] File chooser failed:" << reply.error().message();
            _stopListening();
            Q_EMIT failed();
            return;
        }
        // Portals before version 0.9 name the request object otherwise.
        if (reply.value().path() != m_requestPath)
            _listen(reply.value().path());
    });
}

void PortalFileChooser::_onResponse(uint response, const QVariantMap &results)
{
    _stopListening();
    if (response != 0) {
        Q_EMIT cancelled();
        return;
    }
    QList<QUrl> urls;
    for (const QString &uri : results.value(QStringLiteral("uris")).toStringList())
        urls.append(QUrl(uri));
    if (urls.isEmpty())
        Q_EMIT cancelled();
    else
        Q_EMIT chosen(urls);
}

void PortalFileChooser::_listen(const QString &requestPath)
{
    _stopListening();
    m_requestPath = requestPath;
    m_bus.connect(s_service, m_requestPath, s_request, QStringLiteral("Response"), this,
                  SLOT(_onResponse(uint, QVariantMap)));
}

void PortalFileChooser::_stopListening()
{
    if (m_requestPath.isEmpty())
        return;
    m_bus.disconnect(s_service, m_requestPath, s_request, QStringLiteral("Response"), this,
                     SLOT(_onResponse(uint, QVariantMap)));
    m_requestPath.clear();
}
