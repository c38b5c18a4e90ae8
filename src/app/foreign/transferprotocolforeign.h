// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/transferprotocol.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The transfer protocol's constants for the screens: the settings screen shows the port.
class TransferProtocolForeign : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TransferProtocol)
    QML_SINGLETON
    Q_PROPERTY(int port READ port CONSTANT)

public:
    using QObject::QObject;

    static int port() { return TransferProtocol::port; }
};
