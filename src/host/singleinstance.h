// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One window per user. The first start of the window program listens on a local socket named
// per user; a later start hands its files to that window over the socket and ends, so that
// "Send with Pebblecast" in a file manager adds to the window already open.
//
// A hand-over is one message: a 4-byte big-endian length, then that many bytes of absolute paths
// in UTF-8, each ended by a NUL byte (no paths: only bring the window forward). The window
// answers with one byte once it has taken them. It refuses a message longer than
// maxMessageBytes, or one that is not UTF-8 or holds a path that is empty or not absolute. Both
// ends deal only with a program of their own user at the other end (PeerUser): a name can be
// taken by anyone where others can create files.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Start {
        // No window answered: this start opens the window, and listens for later starts.
        First,
        // The running window took the files: this start ends.
        HandedOver,
        // A window is running but did not take the files; errorString() says why.
        Failed,
    };

    static constexpr qint64 maxMessageBytes = 8 * 1024 * 1024;

    // PEBBLECAST_INSTANCE_SOCKET when set, so that tests keep away from the user's own window;
    // otherwise a socket in the user's runtime folder (XDG_RUNTIME_DIR, readable by that user
    // alone) or, without one, in a folder of the user's own in the temporary folder
    // ("pebblecast-<uid>", made readable by that user alone); on Windows a pipe named after the
    // user. Empty, with a warning, when no such folder can be had.
    static QString defaultServerName();

    explicit SingleInstance(const QString &serverName, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SingleInstance)

    // Hands paths (relative ones resolved against the working folder) to the running window,
    // or becomes the running window; without a name it is the first and listens nowhere. A socket
    // left by a window that crashed is removed. A lock file keeps two starts at the same moment
    // from both becoming the first.
    Start start(const QStringList &paths);
    QString errorString() const { return m_error; }

Q_SIGNALS:
    // Another start's files, as absolute paths; none when it only asked for the window.
    void filesReceived(const QStringList &paths);

private:
    Start handOver(const QStringList &paths);
    void listen();
    void acceptConnections();
    void readMessage(QLocalSocket *socket);
    void refuse(QLocalSocket *socket, const QString &reason);

    QString m_serverName;
    QLocalServer *m_server;
    QString m_error;
};
