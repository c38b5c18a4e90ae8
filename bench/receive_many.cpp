// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Receives one batch that declares many files (one byte each, no data sent) while a second,
// ordinary sender arrives just after the first batch is accepted, and prints:
//  - the peak resident memory of the process (VmHWM), the receiving service and the two
//    senders together;
//  - the longest time the event loop went without running a 5 ms timer;
//  - how long the second sender waited for its request to reach the user.
// A benchmark, not a test: it measures and prints. Run it in a private network namespace,
// since the service starts discovery:
//
//   unshare -n sh -c 'ip link set lo up; build/bench/receive_many [files] [folder]'
#include "peakresident.h"

#include "core/models/incomingrequest.h"
#include "core/services/discoveryservice.h"
#include "core/services/filetransferservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingsservice.h"
#include "core/services/transferprotocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <utility>

namespace {

QByteArray header(const QString &sender, int fileCount)
{
    QList<FileEntry> files;
    files.reserve(fileCount);
    for (int i = 0; i < fileCount; ++i)
        files.append({QStringLiteral("photo-%1.jpg").arg(i), 1});
    return TransferProtocol::buildHeader(sender, files);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int fileCount = args.size() > 1 ? args.at(1).toInt() : 500000;
    QTemporaryDir work(args.size() > 2 ? args.at(2) + QStringLiteral("/receive_many.XXXXXX")
                                       : QString());

    DiscoveryLimits discoveryLimits;
    discoveryLimits.port = 0;
    SettingsService settings(
        std::make_unique<KeyValueStore>(work.filePath(QStringLiteral("store.ini"))));
    DiscoveryService discovery(discoveryLimits, [] { return NetworkInterfaceList(); });
    FileTransferService service(&discovery, &settings);
    TransferServiceLimits limits;
    limits.port = 0;
    service.setLimits(limits);
    service.setSaveFolderOverride(work.filePath(QStringLiteral("received")));

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestBlock = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestBlock = std::max(longestBlock, now - lastTick);
        lastTick = now;
    });

    // Built before the clock starts, so that the sender's own work is not counted as a block.
    // Handed to the socket when written, which lets them go once sent, as a real sender does.
    QByteArray firstHeader = header(QStringLiteral("First"), fileCount);
    QByteArray secondHeader = header(QStringLiteral("Second"), 1);
    QTcpSocket first;
    QTcpSocket second;
    qint64 secondStarted = -1;
    qint64 secondWaited = -1;
    qint64 batchCreated = -1;
    int requests = 0;
    auto report = [&] {
        if (batchCreated < 0 || secondWaited < 0)
            return;
        QTextStream(stdout) << "receive_many: " << fileCount << " files: peak resident "
                            << peakResident() << ", longest event-loop block " << longestBlock
                            << " ms, second sender waited " << secondWaited
                            << " ms, batch created after " << batchCreated << " ms\n";
        app.quit();
    };
    QObject::connect(
        &service, &FileTransferService::incomingRequest, [&](IncomingRequest *request) {
            if (++requests == 1) {
                QObject::connect(request, &IncomingRequest::batchReported, [&] {
                    batchCreated = clock.elapsed();
                    report();
                });
                request->accept();
                secondStarted = clock.elapsed();
                second.connectToHost(QStringLiteral("127.0.0.1"), service.listeningPort());
                second.write(std::exchange(secondHeader, {}));
                return;
            }
            secondWaited = clock.elapsed() - secondStarted;
            request->reject();
            report();
        });
    QObject::connect(&service, &FileTransferService::initializeFailed, [&](const QString &why) {
        QTextStream(stderr) << "receive_many: " << why << "\n";
        app.exit(1);
    });
    QObject::connect(&service, &FileTransferService::initialized, [&] {
        clock.start();
        probe.start();
        first.connectToHost(QStringLiteral("127.0.0.1"), service.listeningPort());
        first.write(std::exchange(firstHeader, {}));
    });
    service.initialize(DeviceInfo(QStringLiteral("bench"), QStringLiteral("Bench"),
                                  QStringLiteral("127.0.0.1"), 0, QDateTime::currentDateTime(),
                                  true, QStringLiteral("linux")));
    return app.exec();
}
