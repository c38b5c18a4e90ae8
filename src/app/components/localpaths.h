// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// File and folder paths as the screens get them from dialogs (URLs) and as the settings keep
// them (paths in the platform's own spelling).
class LocalPaths : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The folder the file pickers open in: the one of the last choice made, else the home folder.
    Q_PROPERTY(QString lastFolder READ lastFolder NOTIFY lastFolderChanged)

public:
    using QObject::QObject;

    QString lastFolder() const;
    // Notes where urls, a choice just made, came from: the folder of the first.
    Q_INVOKABLE void remember(const QList<QUrl> &urls);

    // The local path of url with the platform's separators; empty for a URL that names no
    // local file.
    Q_INVOKABLE static QString fromUrl(const QUrl &url);
    Q_INVOKABLE static QUrl toUrl(const QString &path);
    // The tail of a long path, to show where a folder is in little room: "…/" and its last two
    // parts. Backslashes count as slashes; a path of at most three parts is kept as it is.
    Q_INVOKABLE static QString shortened(const QString &path);

Q_SIGNALS:
    void lastFolderChanged();

private:
    QString m_lastFolder;
};
