// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads one transfer header whose names lie deep in folders, as the receiver does before anyone
// decides, counts the folders the request would show, and prints the result with the peak
// resident memory of the process (VmHWM). No networking. Each file i is named
// "d<i>/a/a/.../f", [levels] parts in all, so no two files share a folder.
//
// Usage: request_folders [levels] [files]
// For example `/usr/bin/time -v build/bench/request_folders 16384 1`: one name of 32 KB.
#include "peakresident.h"

#include "core/models/incomingrequest.h"
#include "core/services/transferheaderparser.h"
#include "core/services/transferprotocol.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

QByteArray buildHeader(int levels, int fileCount)
{
    const QString below = QStringLiteral("a/").repeated(std::max(levels - 2, 0));
    QList<FileEntry> files;
    files.reserve(fileCount);
    for (int i = 0; i < fileCount; ++i)
        files.append({QStringLiteral("d%1/").arg(i) + below + QStringLiteral("f"), 1});
    return TransferProtocol::buildHeader(QStringLiteral("Bench sender"), files);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int levels = args.size() > 1 ? args.at(1).toInt() : 16384;
    const int fileCount = args.size() > 2 ? args.at(2).toInt() : 1;

    const QByteArray header = buildHeader(levels, fileCount);
    QTextStream out(stdout);
    out << "request_folders: " << fileCount << " file(s) " << levels << " levels deep, "
        << header.size() << " header bytes: ";
    TransferHeaderParser parser;
    if (parser.feed(header) != TransferHeaderParser::State::Complete) {
        out << "refused (" << parser.errorText() << ")";
    } else {
        const IncomingRequest request(parser.senderName(), parser.entries(), nullptr);
        out << request.folderCount() << " folders";
    }
    out << ", peak resident " << peakResident() << "\n";
    return 0;
}
