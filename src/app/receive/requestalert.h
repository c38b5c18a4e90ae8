// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/incomingrequest.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Makes sure an incoming request is not missed while the window is minimised or behind other
// windows: the window asks for attention, and the desktop shows a notification through the
// freedesktop notification service on the session bus. Nothing is sent when the window is in
// front, when there is no session bus, or when nobody provides the service.
class RequestAlert : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RequestAlert(QObject *parent = nullptr);
    // Notifications go to bus instead of the session bus (tests).
    RequestAlert(const QDBusConnection &bus, QObject *parent = nullptr);

    // Alerts for request unless window is active and not minimised.
    Q_INVOKABLE void alert(QWindow *window, IncomingRequest *request);

    // The notification's title and text for request. The sender's name is escaped, since
    // notification servers may read markup in the text.
    static QString summary(const IncomingRequest &request);
    static QString body(const IncomingRequest &request);

private:
    void _notify(const IncomingRequest &request);

    QDBusConnection m_bus;
};
