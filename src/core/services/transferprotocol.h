// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileentry.h"
#include "core/models/transfererror.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>

// The bytes of the transfer protocol that both ends share. One TCP connection per batch:
// the sender's header, the receiver's decision byte, the files' bytes back to back, and the
// receiver's 14-byte progress records. Integers are big-endian, texts UTF-8 without terminator.
namespace TransferProtocol {

constexpr quint16 port = 45679;

constexpr char acceptByte = 1;
constexpr char declineByte = 0;

constexpr char recordMarker = 0x10;
constexpr qsizetype recordSize = 14;

enum class RecordStatus : quint8 {
    Progress = 0,
    Completed = 1,
    Failed = 2,
};

// A header comes from a peer we have not checked, so its length is bounded: a longer one is
// unreadable instead of a reason to buffer without end.
constexpr qint64 maxHeaderLength = 64 * 1024 * 1024;
// The most files one batch may declare: far more than anyone sends at once, and it bounds the
// records, files and memory that one header can make the receiver set up.
constexpr quint32 maxFileCount = 1000000;
// The most levels one file name may have ("photos/2024/a.jpg" has three): far deeper than any
// real tree, and it bounds the folders one name can make the receiver create and walk.
constexpr qsizetype maxNameDepth = 256;

// The sender hands the connection one block of at most sendChunkSize bytes at a time, and only
// while fewer than maxUnsentBytes wait to go out, so its memory stays flat whatever the size of
// the files.
constexpr qint64 sendChunkSize = 512 * 1024;
constexpr qint64 maxUnsentBytes = 4 * 1024 * 1024;

// The receiver's socket buffers at most this much, so a paused reading holds the sender back
// through TCP instead of filling memory.
constexpr qint64 readBufferSize = 4 * 1024 * 1024;

// An encrypted connection moves its data in pieces of at most this size: the sender hands over
// one block once fewer bytes than this wait to go out, encrypted or not, and the receiver buffers
// this much. Qt encrypts or decrypts whatever waits in one go, through buffers of that size that
// it takes from the heap and gives back each time; above 128 KiB the C library hands such memory
// back to the system, and each piece then cost two page faults per 4 KiB, more than the cipher.
constexpr qint64 encryptedChunkSize = 64 * 1024;

// The transfer header: the sender name's byte length and bytes, the number of files, then per
// file its name's byte length, the name's bytes and its declared size.
QByteArray buildHeader(const QString &senderName, const QList<FileEntry> &files);

// One progress record: marker, file index, bytes written so far, status.
QByteArray progressRecord(quint32 index, qint64 count, RecordStatus status);

// The socket's current error as a transfer error: the operating system's description and,
// where the error maps to one, its number in the form "(errno = 111)".
TransferError socketError(const QAbstractSocket &socket);

} // namespace TransferProtocol
