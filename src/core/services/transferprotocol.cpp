// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transferprotocol.h"

#include <QtEndian>

#include <cerrno>

namespace TransferProtocol {

namespace {

void appendU32(QByteArray &out, quint32 value)
{
    // Converted first, so that the bytes in memory are the wire bytes on any machine: 258 goes out
    // as 00 00 01 02.
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), sizeof big);
}

void appendI64(QByteArray &out, qint64 value)
{
    const qint64 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), sizeof big);
}

void appendText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The length counts UTF-8 bytes, not characters: "é" is one QChar but announces 2.
    appendU32(out, quint32(utf8.size()));
    out.append(utf8);
}

// The operating system's number behind Qt's error, where only one can be behind it. Qt folds
// end of stream, reset and broken pipe into RemoteHostClosedError, so that one gets no number.
int errnoOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return ECONNREFUSED;
    case QAbstractSocket::SocketTimeoutError:
        return ETIMEDOUT;
    case QAbstractSocket::SocketAccessError:
        return EACCES;
    case QAbstractSocket::AddressInUseError:
        return EADDRINUSE;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return EADDRNOTAVAIL;
    default:
        return 0;
    }
}

} // namespace

QByteArray buildHeader(const QString &senderName, const QList<FileEntry> &files)
{
    QByteArray header;
    appendText(header, senderName);
    // The count is written even for an empty list, so an empty name and no files still give 8
    // bytes, two zero integers of 4 bytes each.
    appendU32(header, quint32(files.size()));
    for (const FileEntry &file : files) {
        appendText(header, file.name);
        appendI64(header, file.size);
    }
    return header;
}

QByteArray progressRecord(quint32 index, qint64 count, RecordStatus status)
{
    QByteArray record;
    // Marker 1, index 4, count 8 and status 1 byte make the 14 of recordSize.
    record.reserve(recordSize);
    record.append(recordMarker);
    appendU32(record, index);
    appendI64(record, count);
    record.append(char(status));
    return record;
}

TransferError socketError(const QAbstractSocket &socket)
{
    const int number = errnoOf(socket.error());
    QString text = socket.errorString();
    if (number != 0)
        text += QStringLiteral(" (errno = %1)").arg(number);
    return {TransferError::Kind::Socket, text};
}

} // namespace TransferProtocol
