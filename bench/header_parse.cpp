// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Parses a transfer header of 100,000 files fed in 64 KiB chunks, as it would arrive from a
// connection, and prints the median time of several runs after a warm-up. No networking.
//
// Usage: header_parse [files] [runs]
#include "core/services/transferheaderparser.h"
#include "core/services/transferprotocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr qsizetype chunkSize = 64 * 1024;

QByteArray buildHeader(int fileCount)
{
    QList<FileEntry> files;
    files.reserve(fileCount);
    for (int i = 0; i < fileCount; ++i)
        files.append({QStringLiteral("holiday-photo-%1.jpg").arg(i), 1000 + i});
    return TransferProtocol::buildHeader(QStringLiteral("Bench sender"), files);
}

// Milliseconds to parse the header chunk by chunk; checks that the whole header was read.
double parseOnce(const QByteArray &header, int fileCount)
{
    QElapsedTimer timer;
    timer.start();
    TransferHeaderParser parser;
    for (qsizetype offset = 0; offset < header.size(); offset += chunkSize)
        parser.feed(QByteArrayView(header).sliced(offset, qMin(chunkSize, header.size() - offset)));
    const double ms = timer.nsecsElapsed() / 1e6;
    if (parser.state() != TransferHeaderParser::State::Complete
        || parser.files().size() != fileCount || parser.headerLength() != header.size())
        qFatal("header_parse: the header was not read back whole");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int fileCount = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 9;

    const QByteArray header = buildHeader(fileCount);
    parseOnce(header, fileCount);
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(parseOnce(header, fileCount));
    std::sort(times.begin(), times.end());

    QTextStream(stdout) << "header_parse: " << fileCount << " files, " << header.size()
                        << " bytes in " << chunkSize / 1024 << " KiB chunks: median "
                        << QString::number(times.at(times.size() / 2), 'f', 1) << " ms over "
                        << runs << " runs (min " << QString::number(times.first(), 'f', 1)
                        << " ms, max " << QString::number(times.last(), 'f', 1) << " ms)\n";
    return 0;
}
