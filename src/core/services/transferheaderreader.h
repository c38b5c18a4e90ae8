// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileentrylist.h"
#include "core/models/transfererror.h"
#include "core/services/transferheaderparser.h"
#include "core/services/transferlimits.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

// The receiver's first step on a new connection: reads the transfer header, at most for the
// header time-out, and then stops reading so that nothing more is taken from the sender until
// the user has decided.
//
// Emits exactly one of headerRead or failed. After headerRead the socket is no longer read
// ("paused"): its read buffer is bounded, so the sender is held back by TCP. To resume, the
// caller connects its own handler to readyRead, first handles `leftover` (the bytes that came
// with the end of the header) and then what socket->bytesAvailable() already holds.
// The reader never writes to the socket and never closes it, not even when it fails.
class TransferHeaderReader : public QObject
{
    Q_OBJECT
public:
    TransferHeaderReader(QTcpSocket *socket, const TransferLimits &limits,
                         QObject *parent = nullptr);

    // Starts reading; connect to the signals first, since a header already buffered on the
    // socket is reported from within this call.
    void start();

Q_SIGNALS:
    void headerRead(const QString &senderName, const FileEntryList &files,
                    const QByteArray &leftover);
    void failed(const TransferError &error);

private:
    void _onReadyRead();
    void _onConnectionEnded();
    void _finish();
    void _fail(const TransferError &error);

    QTcpSocket *m_socket;
    TransferHeaderParser m_parser;
    QTimer m_timer;
    bool m_finished = false;
};
