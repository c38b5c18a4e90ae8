// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/networkguard.h"

#include <QNetworkInterface>

bool onlyLoopbackIsUp()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return std::all_of(interfaces.cbegin(), interfaces.cend(),
                       [](const QNetworkInterface &interface) {
                           return interface.flags().testFlag(QNetworkInterface::IsLoopBack)
                               || !interface.flags().testFlag(QNetworkInterface::IsUp);
                       });
}
