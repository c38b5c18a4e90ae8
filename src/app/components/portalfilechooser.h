// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The desktop's own file chooser, reached through the XDG desktop portal on the session bus
// (org.freedesktop.portal.FileChooser): GNOME's, KDE's or whichever the desktop provides, also
// inside a sandbox. It is available when the bus has a portal or can start one. An answer comes
// as exactly one of chosen(), cancelled() or failed(); failed() means that the portal could not
// ask (no portal after all, an error, or no folder choice in a portal older than version 3),
// and the caller asks in a way of its own.
class PortalFileChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ available CONSTANT)

public:
    explicit PortalFileChooser(QObject *parent = nullptr);
    // Asks the portal on bus instead of the session bus's (tests).
    PortalFileChooser(const QDBusConnection &bus, QObject *parent = nullptr);

    bool available() const { return m_available; }

    // Asks for files (several when multiple), or for one folder, starting in startFolder.
    Q_INVOKABLE void open(const QString &title, bool folders, bool multiple,
                          const QString &startFolder);

Q_SIGNALS:
    void chosen(const QList<QUrl> &urls);
    void cancelled();
    void failed();

private Q_SLOTS:
    void _onResponse(uint response, const QVariantMap &results);

private:
    void _ask(const QString &title, bool folders, bool multiple, const QString &startFolder);
    void _listen(const QString &requestPath);
    void _stopListening();

    QDBusConnection m_bus;
    bool m_available = false;
    QString m_requestPath;
    int m_requests = 0;
};
