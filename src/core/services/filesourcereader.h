// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/filesource.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

#ifdef Q_OS_LINUX
#include "core/utils/filedescriptor.h"
#endif

// Reads exactly the declared size of a FileSource, chunk by chunk. The receiver splits the
// stream by the declared sizes, so a file that grew since it was announced is cut at its
// declared size, and one that shrank fails instead of shifting every later file.
//
// On Linux a listed file (a path, no stream factory) is opened and read with plain system
// calls, checked as ListedFile checks it: four calls for a small file (open, fstat, read,
// close), where the file layer adds a look at the file and a seek. Any other source is read
// through its device.
class FileSourceReader
{
public:
    explicit FileSourceReader(FileSource source);

    // Why the file cannot be sent, or nothing when it opens as it will be sent. A listed file on
    // Linux is opened, checked and closed, and keeps the size and identity of what was opened:
    // the send announces that size and opens only that file. It is not read: what only a read
    // shows (the medium's or a remote file system's error) fails the send at that file, named.
    // Any other source must also yield its first byte (unless it is announced empty).
    static std::optional<QString> checkReadable(FileSource &file);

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
    // -1 on failure, with the reason in *error.
    qint64 _read(char *data, qint64 maxBytes, QString *error);

    FileSource m_source;
#ifdef Q_OS_LINUX
    FileDescriptor m_file;
#endif
    std::unique_ptr<QIODevice> m_stream;
    qint64 m_remaining;
    // The reason alone, and after the file's name.
    QString m_reason;
    QString m_errorText;
};
