// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transferheaderreader.h"

#include "core/services/transferprotocol.h"

TransferHeaderReader::TransferHeaderReader(QTcpSocket *socket, const TransferLimits &limits,
                                           QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(limits.header);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        _fail({TransferError::Kind::Timeout,
               QStringLiteral("Transfer header timeout: no complete header arrived in time.")});
    });
}

void TransferHeaderReader::start()
{
    m_socket->setReadBufferSize(TransferProtocol::readBufferSize);
    connect(m_socket, &QTcpSocket::readyRead, this, &TransferHeaderReader::_onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &TransferHeaderReader::_onConnectionEnded);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // Qt reports the peer's close as an error as well; the disconnect handles it.
        if (error != QAbstractSocket::RemoteHostClosedError)
            _fail(TransferProtocol::socketError(*m_socket));
    });
    m_timer.start();
    // Bytes that came before the connections above were made may bring no readyRead of their own,
    // so they are read here. The timer starts first because this call may already finish and stop
    // it.
    _onReadyRead();
    if (!m_finished && m_socket->state() != QAbstractSocket::ConnectedState)
        _onConnectionEnded();
}

void TransferHeaderReader::_onReadyRead()
{
    if (m_finished)
        return;
    switch (m_parser.feed(m_socket->readAll())) {
    case TransferHeaderParser::State::Incomplete:
        return;
    case TransferHeaderParser::State::Invalid:
        _fail({TransferError::Kind::UnreadableHeader,
               QStringLiteral("Unreadable transfer header: ") + m_parser.errorText()});
        return;
    case TransferHeaderParser::State::Complete:
        // Finishing first means that a handler of headerRead can connect to readyRead without this
        // reader taking bytes as well.
        _finish();
        Q_EMIT headerRead(m_parser.senderName(), m_parser.entries(), m_parser.leftover());
        return;
    }
}

// A peer that closes before its header is complete will never complete it: fail now rather
// than when the time-out runs out.
void TransferHeaderReader::_onConnectionEnded()
{
    // The last bytes of a header can come together with the close. If they complete it, m_finished
    // is set and the _fail() below does nothing.
    _onReadyRead();
    _fail({TransferError::Kind::Disconnected,
           QStringLiteral("Connection closed before the transfer header was complete.")});
}

void TransferHeaderReader::_finish()
{
    m_finished = true;
    m_timer.stop();
    m_socket->disconnect(this);
}

void TransferHeaderReader::_fail(const TransferError &error)
{
    if (m_finished)
        return;
    _finish();
    Q_EMIT failed(error);
}
