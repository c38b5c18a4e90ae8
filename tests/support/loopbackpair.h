// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTcpSocket>

#include <memory>

class TransferTls;

// Two ends of one real TCP connection on 127.0.0.1, for tests that drive the protocol's two
// sides in one process.
struct LoopbackPair
{
    std::unique_ptr<QTcpSocket> client;
    std::unique_ptr<QTcpSocket> server;

    // Connects a new pair; both ends are connected when it returns (QVERIFY on isValid()).
    static LoopbackPair open();
    // The same over TLS, as the transfer connections make it: the client presents its
    // identity and expects the server's; both ends are encrypted when it returns.
    static LoopbackPair openEncrypted(const TransferTls &client, const TransferTls &server);
    bool isValid() const;
};
