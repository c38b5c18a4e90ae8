#pragma once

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

public:
    using QObject::QObject;

    // The local path of url with the platform's separators; empty for a URL that names no
    // local file.
    Q_INVOKABLE static QString fromUrl(const QUrl &url);
    // The tail of a long path, to show where a folder is in little room: "…/" and its last two
    // parts. Backslashes count as slashes; a path of at most three parts is kept as it is.
    Q_INVOKABLE static QString shortened(const QString &path);
};
