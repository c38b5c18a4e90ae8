// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

// The QML face of one of the core's long-lived services: QML looks the service up by its type
// and always gets the one object that C++ created, which stays C++'s to delete.
template<typename Service> class ServiceSingleton
{
public:
    static void setInstance(Service *service) { s_instance = service; }

    static Service *create(QQmlEngine *, QJSEngine *)
    {
        Q_ASSERT_X(s_instance, "ServiceSingleton", "the service must exist before QML asks");
        QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
        return s_instance;
    }

private:
    static inline QPointer<Service> s_instance;
};
