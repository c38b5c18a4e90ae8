#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Opens a received file in the program that the system associates with its type, without
// waiting for it and without saying whether it worked: the desktop's opener may report success
// and fail later.
class FileOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void open(const QString &path);
};
