#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The byte-count text of the transfer records ("1023 B", "1.0 KB", "4.77 MB", "1.00 GB") for
// the screens that show sizes of their own.
class ByteFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString format(qint64 bytes);
};
