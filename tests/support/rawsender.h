// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpSocket>

#include <memory>
#include <optional>

// The sender's side of the transfer protocol written out by hand, so that a receiving engine
// can be tested on its own: it writes the header and data bytes it is told to, and collects
// the decision byte and the progress records that come back.
class RawSender
{
public:
    struct File
    {
        QString name;
        qint64 size = 0;
    };

    struct Record
    {
        quint32 index = 0;
        qint64 count = 0;
        quint8 status = 0;

        friend bool operator==(const Record &, const Record &) = default;
        // How QtTest prints a record in a failed comparison.
        friend char *toString(const Record &record);
    };

    explicit RawSender(std::unique_ptr<QTcpSocket> socket);
    ~RawSender();
    RawSender(const RawSender &) = delete;
    RawSender &operator=(const RawSender &) = delete;

    // The header bytes for a batch, laid out field by field.
    static QByteArray header(const QByteArray &senderName, const QList<File> &files);

    void sendHeader(const QString &senderName, const QList<File> &files);
    void send(const QByteArray &bytes);
    void close();

    QTcpSocket *socket() const { return m_socket.get(); }
    // Every byte the receiver sent, in order.
    QByteArray received() const { return m_received; }
    std::optional<char> decision() const;
    // The whole progress records after the decision byte.
    QList<Record> records() const;
    // The counts of the records with the given status, in order.
    QList<qint64> counts(quint8 status) const;
    // Whether the receiver closed the connection.
    bool closedByPeer() const { return m_closedByPeer; }

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
    bool m_closedByPeer = false;
};
