// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTcpSocket>

#include <memory>

// Two ends of one real TCP connection on 127.0.0.1, for tests that drive the protocol's two
// sides in one process.
struct LoopbackPair
{
    std::unique_ptr<QTcpSocket> client;
    std::unique_ptr<QTcpSocket> server;

    // Connects a new pair; both ends are connected when it returns (QVERIFY on isValid()).
    static LoopbackPair open();
    bool isValid() const;
};
