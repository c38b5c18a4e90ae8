// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/peerscommand.h"

#include "core/services/discoveryservice.h"
#include "core/startup.h"
#include "core/utils/printable.h"

#include <QTextStream>

#include <cstdio>

PeersCommand::PeersCommand(const CliOptions &options, Startup *startup, QObject *parent)
    : Command(options, startup, parent)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &PeersCommand::_print);
}

void PeersCommand::run(const DeviceInfo &)
{
    m_wait.start(m_options.waitMilliseconds);
}

void PeersCommand::interrupt(int signalNumber)
{
    // Without this the timeout could still print the list and ask for exit code 0.
    m_wait.stop();
    finishLater(signalExitCode(signalNumber));
}

void PeersCommand::_print()
{
    const QList<DeviceInfo> peers = m_startup->discovery()->peers();
    QTextStream out(stdout);
    if (m_options.json) {
        for (const DeviceInfo &peer : peers) {
            out << peer.toBeacon() << '\n';
        }
    } else {
        QStringList names;
        QStringList addresses;
        qsizetype nameWidth = 0;
        qsizetype addressWidth = 0;
        for (const DeviceInfo &peer : peers) {
            names.append(printable(peer.name()));
            addresses.append(printable(peer.ip()) + u':' + QString::number(peer.port()));
            nameWidth = std::max(nameWidth, names.last().size());
            addressWidth = std::max(addressWidth, addresses.last().size());
        }
        for (qsizetype i = 0; i < peers.size(); ++i) {
            const QString platform = peers[i].platform().isEmpty() ? QStringLiteral("-")
                                                                   : printable(peers[i].platform());
            out << names[i].leftJustified(nameWidth) << "  "
                << addresses[i].leftJustified(addressWidth) << "  " << platform << "  "
                << (peers[i].isReceiving() ? "receiving" : "not receiving");
            if (!peers[i].tlsFingerprint().isEmpty())
                out << "  tls " << peers[i].tlsFingerprint();
            out << '\n';
        }
    }
    out.flush();
    if (peers.isEmpty() && !m_options.json) {
        say(QStringLiteral("No devices heard."));
    }
    finishLater(0);
}
