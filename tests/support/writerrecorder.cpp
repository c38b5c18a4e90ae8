// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/writerrecorder.h"

void WriterRecorder::attach(SendProtocol *writer)
{
    // The writer is the context object, so the connections end with it; the recorder must outlive
    // its signals.
    QObject::connect(writer, &SendProtocol::accepted, writer, [this] { accepted = true; });
    QObject::connect(writer, &SendProtocol::fileStarted, writer,
                     [this](int index) { startedFiles.append(index); });
    QObject::connect(
        writer, &SendProtocol::progress, writer, [this](quint32 index, qint64 count, bool done) {
            // Index 2, count 500 and true give "2:500:1".
            progress.append(QStringLiteral("%1:%2:%3").arg(index).arg(count).arg(done));
        });
    QObject::connect(writer, &SendProtocol::finished, writer,
                     [this](const std::optional<TransferError> &result) {
                         finished = true;
                         error = result;
                     });
}
