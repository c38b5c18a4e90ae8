// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Many devices announcing themselves from one network namespace, for the busy-network
// benchmark: each of COUNT made-up devices sends its beacon every interval, as a real instance
// does, the devices spread evenly over the interval. Every device has an id of its own, the
// generated name that id gives (so names repeat, as on a real network of 1,000 installations)
// and the receiving flag on, so that a window's Send tab lists it.
//   bench/beacon_crowd --count N --first K --to BROADCAST --ip ADDRESS [--interval-ms 2000]
// Ids are K, K+1, ... written as 16 hex digits, so that crowds in several namespaces never
// share one. It runs until it is ended.

#include "core/models/beacon.h"
#include "core/services/discoverylimits.h"
#include "core/services/transferprotocol.h"
#include "core/utils/funnames.h"
#include "support/valueoption.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QUdpSocket>

namespace {

constexpr int tickMs = 10;

QList<QByteArray> beacons(qint64 first, int count, const QString &ip)
{
    QList<QByteArray> list;
    for (qint64 number = first; number < first + count; ++number) {
        const QString id = QStringLiteral("%1").arg(number, 16, 16, QLatin1Char('0'));
        list.append(Beacon::encode(DeviceInfo(id, pickFunName(id), ip, TransferProtocol::port, {},
                                              true, QStringLiteral("linux"))));
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QString count = addValueOption(parser, "count", "1000");
    const QString first = addValueOption(parser, "first", "1");
    const QString to = addValueOption(parser, "to");
    const QString ip = addValueOption(parser, "ip");
    const QString intervalMs = addValueOption(parser, "interval-ms", "2000");
    parser.process(app);

    const QList<QByteArray> crowd =
        beacons(parser.value(first).toLongLong(), parser.value(count).toInt(), parser.value(ip));
    const QHostAddress destination(parser.value(to));
    const qint64 interval = parser.value(intervalMs).toLongLong();
    if (crowd.isEmpty() || destination.isNull() || interval <= 0)
        return 2;

    const quint16 port = DiscoveryLimits().port;
    QUdpSocket socket;
    socket.bind(QHostAddress(parser.value(ip)));
    QElapsedTimer clock;
    clock.start();
    // Device i sends at i * interval / count within each interval; every tick sends the
    // beacons that fell due since the tick before, so a late tick catches up.
    qint64 sent = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        const qint64 due = clock.elapsed() * crowd.size() / interval;
        for (; sent <= due; ++sent)
            socket.writeDatagram(crowd.at(sent % crowd.size()), destination, port);
    });
    tick.start(tickMs);
    return app.exec();
}
