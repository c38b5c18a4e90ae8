// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sender's reader of what the receiver sends back: the decision byte and the progress
// records, on a batch of up to seven small files. The first byte chooses the batch (its low
// three bits the file count, file i holding i bytes), the second the slice size (1 to 64
// bytes) in which the rest arrives, and the second's top bit whether the connection then ends.
// The writer must report its end exactly once and report no progress after it.

#include "core/models/filesource.h"
#include "core/services/sendprotocol.h"
#include "core/services/transferlimits.h"
#include "fuzzsupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QTcpSocket>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

using FuzzSupport::check;

namespace {

// A connected socket without a network: what is written is taken at once, and what is read
// is what push() queued. One socket serves every input, connected afresh by reconnect().
class ScriptedSocket : public QTcpSocket
{
public:
    void reconnect()
    {
        m_incoming.clear();
        m_written = 0;
        setSocketState(QAbstractSocket::ConnectedState);
        if (!isOpen())
            open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }

    // The bytes written so far, announced as sent.
    void flush() { Q_EMIT bytesWritten(qExchange(m_written, 0)); }
    void push(QByteArrayView bytes)
    {
        m_incoming.append(bytes);
        Q_EMIT readyRead();
    }
    void end()
    {
        setSocketState(QAbstractSocket::UnconnectedState);
        Q_EMIT disconnected();
    }

    qint64 bytesAvailable() const override { return m_incoming.size(); }
    qint64 bytesToWrite() const override { return 0; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, qint64(m_incoming.size()));
        memcpy(data, m_incoming.constData(), size_t(count));
        m_incoming.remove(0, count);
        return count;
    }
    qint64 writeData(const char *, qint64 size) override
    {
        m_written += size;
        return size;
    }

private:
    QByteArray m_incoming;
    qint64 m_written = 0;
};

QList<FileSource> makeBatch(int count)
{
    QList<FileSource> files;
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes(i, 'x');
        files.append({.name = QStringLiteral("file%1").arg(i),
                      .size = i,
                      .path = std::nullopt,
                      .streamFactory = [bytes] {
                          auto buffer = std::make_unique<QBuffer>();
                          buffer->setData(bytes);
                          return std::unique_ptr<QIODevice>(std::move(buffer));
                      }});
    }
    return files;
}

// The batch of count files, made once for each count.
const QList<FileSource> &batch(int count)
{
    static const std::array<QList<FileSource>, 8> batches = [] {
        std::array<QList<FileSource>, 8> made;
        for (int files = 0; files < int(made.size()); ++files)
            made[files] = makeBatch(files);
        return made;
    }();
    return batches[count];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::quietQt();
    FuzzSupport::ensureApplication();
    if (size < 2)
        return 0;
    const int fileCount = data[0] & 7;
    const qsizetype sliceSize = (data[1] & 63) + 1;
    const bool ends = data[1] & 128;
    const QByteArrayView replies(data + 2, qsizetype(size - 2));

    static ScriptedSocket socket;
    socket.reconnect();
    SendProtocol writer(&socket, QStringLiteral("sender"), batch(fileCount), {}, TransferLimits());
    int ended = 0;
    bool progressAfterEnd = false;
    QObject::connect(&writer, &SendProtocol::finished, [&] { ++ended; });
    QObject::connect(&writer, &SendProtocol::progress,
                     [&] { progressAfterEnd = progressAfterEnd || ended > 0; });

    writer.start();
    socket.flush();
    for (qsizetype position = 0; position < replies.size() && ended == 0; position += sliceSize) {
        socket.push(replies.sliced(position).first(qMin(sliceSize, replies.size() - position)));
        socket.flush();
    }
    if (ends)
        socket.end();
    check(ended <= 1 && !progressAfterEnd);
    check(!ends || ended == 1);
    return 0;
}
