#pragma once

#include "core/models/transferitem.h"

#include <QList>
#include <QObject>

// A list of transfer records other than the transfer service's, that a list model can follow
// as it follows the service: the same transfers() and changed(). The screen tests fill one.
class TransferRecordSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<TransferItem *> transfers() const = 0;

Q_SIGNALS:
    // The list itself changed: records came or went.
    void changed();
};
