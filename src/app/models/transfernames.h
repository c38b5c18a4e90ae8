#pragma once

#include "models/transferitem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A record's status and direction by their stored names ("inProgress", "receiving"), which is
// how the screens tell them apart.
class TransferNames : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The empty text for no record.
    Q_INVOKABLE static QString statusOf(TransferItem *item);
    Q_INVOKABLE static QString directionOf(TransferItem *item);
};
