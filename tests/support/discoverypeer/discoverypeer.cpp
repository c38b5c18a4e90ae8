// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A test-only instance of discovery for the multi-host tests, run inside a network namespace.
// It runs a DiscoveryService and writes one JSON line to stdout at start and at every change of
// its peer table, the peers' lastSeen included; with --send-hex it instead sends one raw datagram
// and exits.

#include "core/services/discoveryservice.h"
#include "support/valueoption.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>

namespace {

// Compact JSON holds no line breaks, so one line is one object. Output to a pipe is buffered in
// blocks, and without the flush a reader would wait for lines already written.
void writeLine(const QJsonObject &line)
{
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
    std::fflush(stdout);
}

// Gives the whole table, not just what changed. "t" and "lastSeen" are both milliseconds since the
// epoch, so their difference is a peer's age: 10000 and 7000 mean it was last heard 3000 ms
// before.
QJsonObject snapshot(const QList<DeviceInfo> &peers)
{
    QJsonArray list;
    for (const DeviceInfo &peer : peers) {
        QJsonObject json = peer.toJson();
        json.insert(QStringLiteral("lastSeen"), peer.lastSeen().toMSecsSinceEpoch());
        list.append(json);
    }
    return {{QStringLiteral("t"), QDateTime::currentMSecsSinceEpoch()},
            {QStringLiteral("peers"), list}};
}

std::chrono::milliseconds milliseconds(const QCommandLineParser &parser, const QString &option)
{
    // Text that is not a number gives 0 ms.
    return std::chrono::milliseconds(parser.value(option).toLongLong());
}

int sendRaw(const QByteArray &datagram, const QString &to, quint16 port)
{
    QUdpSocket socket;
    // Returns the exit code for main(): 0 when the socket took the whole datagram, 1 on an error,
    // where writeDatagram() returns -1. It tells nothing about arrival.
    return socket.writeDatagram(datagram, QHostAddress(to), port) == datagram.size() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QString id = addValueOption(parser, "id");
    const QString name = addValueOption(parser, "name");
    const QString ip = addValueOption(parser, "ip");
    const QString beaconMs = addValueOption(parser, "beacon-ms", "2000");
    const QString cleanupMs = addValueOption(parser, "cleanup-ms", "5000");
    const QString staleMs = addValueOption(parser, "stale-ms", "15000");
    const QString sendHex = addValueOption(parser, "send-hex");
    const QString to = addValueOption(parser, "to");
    parser.process(app);

    DiscoveryLimits limits;
    if (parser.isSet(sendHex))
        return sendRaw(QByteArray::fromHex(parser.value(sendHex).toLatin1()), parser.value(to),
                       limits.port);

    limits.beaconInterval = milliseconds(parser, beaconMs);
    limits.cleanupInterval = milliseconds(parser, cleanupMs);
    limits.staleAge = milliseconds(parser, staleMs);
    DiscoveryService discovery(limits, systemNetworkInterfaces);
    QJsonArray written;
    const auto report = [&discovery, &written] {
        const QJsonObject line = snapshot(discovery.peers());
        if (line.value(QStringLiteral("peers")).toArray() == written)
            return;
        written = line.value(QStringLiteral("peers")).toArray();
        writeLine(line);
    };
    QObject::connect(&discovery, &DiscoveryService::changed, report);
    // A beacon that repeats the one before renews its peer's lastSeen without a notification:
    // the table is looked at again every 50 ms, so that the lines show lastSeen moving on.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, report);
    poll.start(50);
    QObject::connect(&discovery, &DiscoveryService::started, [] {
        writeLine({{QStringLiteral("started"), true}});
    });
    QObject::connect(&discovery, &DiscoveryService::startFailed, [](const QString &error) {
        writeLine({{QStringLiteral("startFailed"), error}});
        QCoreApplication::exit(1);
    });
    discovery.start(DeviceInfo(parser.value(id), parser.value(name), parser.value(ip), 45679,
                               QDateTime::currentDateTime(), false, QStringLiteral("linux")));
    return app.exec();
}
