// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/devicescommand.h"

#include "core/services/filetransferservice.h"
#include "core/services/truststore.h"
#include "core/startup.h"
#include "core/utils/printable.h"

#include <QTextStream>

#include <cstdio>

void DevicesCommand::run(const DeviceInfo &)
{
    if (m_options.forgetName.isEmpty())
        _list();
    else
        _forget();
}

void DevicesCommand::interrupt(int signalNumber)
{
    finishLater(signalExitCode(signalNumber));
}

void DevicesCommand::_list()
{
    const QList<RememberedDevice> devices = m_startup->transfers()->trustStore()->devices();
    const DeviceIdentity *identity = m_startup->identity();
    qsizetype nameWidth = 0;
    for (const RememberedDevice &device : devices)
        nameWidth = std::max(nameWidth, printable(device.name).size());
    QTextStream out(stdout);
    for (const RememberedDevice &device : devices) {
        const QString code = identity
            ? TrustStore::pairingCode(identity->fingerprint(), device.fingerprint)
            : QStringLiteral("--- ---");
        out << printable(device.name).leftJustified(nameWidth) << "  code " << code
            << "  last seen " << device.lastSeen.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
            << "  " << device.fingerprint << '\n';
    }
    out.flush();
    if (devices.isEmpty())
        say(QStringLiteral("No devices remembered."));
    finishLater(0);
}

void DevicesCommand::_forget()
{
    if (!m_startup->transfers()->trustStore()->forget(m_options.forgetName)) {
        std::fprintf(stderr, "pebblecast: no remembered device is named \"%s\"\n",
                     qPrintable(printable(m_options.forgetName)));
        finishLater(1);
        return;
    }
    say(QStringLiteral("Forgot \"%1\": it is a new device again.")
            .arg(printable(m_options.forgetName)));
    finishLater(0);
}
