// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Why a transfer step failed: a kind for the code that reacts to it and the text that reaches
// the user's message mapping and the log unchanged. Errors travel as values in signals, since
// the event loop gives exceptions no caller to unwind to.
class TransferError
{
public:
    enum class Kind {
        Declined,
        Timeout,
        Cancelled,
        ReceiverFailed,
        Disconnected,
        Socket,
        File,
        UnreadableHeader,
        Protocol,
    };

    TransferError(Kind kind, QString text)
        : m_kind(kind)
        , m_text(std::move(text))
    { }

    Kind kind() const { return m_kind; }
    const QString &text() const { return m_text; }

    // The receiver answered with a byte other than 1, or the connection ended before it answered.
    static TransferError declined()
    {
        return {Kind::Declined, QStringLiteral("Transfer declined by receiver")};
    }
    // The receiver reported that it could not write the data (a status 2 record).
    static TransferError receiverFailed()
    {
        return {Kind::ReceiverFailed, QStringLiteral("Receiver failed while writing file data.")};
    }
    // The connection ended before the receiver had confirmed every file.
    static TransferError receiverDisconnected()
    {
        return {Kind::Disconnected,
                QStringLiteral("Receiver disconnected before confirming completion.")};
    }

    // The receiver reported on a file that the batch does not hold.
    static TransferError recordOutsideBatch(quint32 index)
    {
        return {
            Kind::Protocol,
            QStringLiteral("Receiver reported on file %1, which is not in the batch.").arg(index)};
    }
    // The connection was dropped while the data was still going out. A receiver that closes
    // with data of ours unread makes its system answer with a reset, and Qt reports a reset as
    // an ordinary remote close, so the drop is named for what it is.
    static TransferError connectionReset()
    {
        return {Kind::Socket,
                QStringLiteral("Connection reset by the receiver while the data was being sent.")};
    }

    friend bool operator==(const TransferError &, const TransferError &) = default;

private:
    Kind m_kind;
    QString m_text;
};
