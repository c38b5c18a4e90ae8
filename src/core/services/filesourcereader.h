#pragma once

#include "core/models/filesource.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

// Reads exactly the declared size of a FileSource, chunk by chunk. The receiver splits the
// stream by the declared sizes, so a file that grew since it was announced is cut at its
// declared size, and one that shrank fails instead of shifting every later file.
class FileSourceReader
{
public:
    explicit FileSourceReader(FileSource source);

    // Whether every declared byte has been read.
    bool atEnd() const { return m_remaining == 0; }

    // Appends the next at most maxBytes of the file to block, never past its declared size;
    // opens the stream at the first call. False on failure, with the reason in errorText().
    bool readInto(QByteArray &block, qint64 maxBytes);

    // The descriptor of the open file, for moving its data without reading it here; opens the
    // stream at the first call. -1 when it is no file with a descriptor or could not be
    // opened, with the reason in errorText().
    int fileDescriptor();
    qint64 remaining() const { return m_remaining; }
    // Counts count bytes moved from the descriptor past the reader, at most remaining(); 0
    // bytes moved means the file ended before its declared size, which fails.
    bool advance(qint64 count);
    // Fails the read with the reason, which errorText() then gives after the file's name.
    bool fail(const QString &reason);

    const QString &errorText() const { return m_errorText; }

private:
    bool _open();

    FileSource m_source;
    std::unique_ptr<QIODevice> m_stream;
    qint64 m_remaining;
    QString m_errorText;
};
