#pragma once

#include "core/models/incomingrequest.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The files an incoming request announces, as QML reads them: a list of { name, size } in
// header order.
class RequestFiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantList of(IncomingRequest *request);
};
