// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileentry.h"
#include "core/models/fileentrylist.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Reads a transfer header from the bytes of a connection as they arrive. Every byte is looked
// at once: each feed continues where the last one stopped, so a header of many files arriving
// in small chunks costs no more than one arriving whole.
//
// The header comes from a peer nobody vouched for, so it is unreadable (Invalid) as soon as it
// shows one of: a name that is not valid UTF-8, a length beyond maxHeaderLength, more files
// than maxFileCount, a file name of more than maxNameDepth levels, a negative declared size, or
// declared sizes whose sum does not fit in 64 bits.
class TransferHeaderParser
{
public:
    enum class State {
        Incomplete,
        Complete,
        Invalid,
    };

    // Takes the next bytes of the connection. Once the state is Complete or Invalid, further
    // bytes are ignored.
    State feed(QByteArrayView chunk);

    State state() const { return m_state; }
    // Valid once Complete.
    qint64 headerLength() const { return m_headerLength; }
    const QString &senderName() const { return m_senderName; }
    // The announced files, compactly; files() makes the plain list of them.
    const FileEntryList &entries() const { return m_files; }
    QList<FileEntry> files() const { return m_files.toList(); }
    // The bytes fed after the header's last byte, once Complete.
    QByteArray leftover() const { return m_buffer.mid(m_position); }
    // Why the header is unreadable, once Invalid.
    const QString &errorText() const { return m_errorText; }

private:
    // The field that the next bytes belong to.
    enum class Field {
        SenderNameLength,
        SenderName,
        FileCount,
        FileNameLength,
        FileName,
        FileSize,
    };

    bool _parseField();
    bool _takeLength(quint32 *length);
    bool _takeText(QByteArray *bytes, QString *text, const char *what);
    bool _checkNameDepth();
    bool _takeFileSize();
    bool _expectAtLeast(qint64 moreBytes);
    void _fail(const QString &text);

    State m_state = State::Incomplete;
    Field m_field = Field::SenderNameLength;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    qint64 m_headerLength = 0;
    // The smallest length the header can still have, given the lengths read so far.
    qint64 m_minimumLength = 8;
    quint32 m_textLength = 0;
    quint32 m_filesLeft = 0;
    qint64 m_totalSize = 0;
    QString m_senderName;
    // The UTF-8 bytes of the name of the file being read.
    QByteArray m_fileName;
    FileEntryList m_files;
    QString m_errorText;
};
