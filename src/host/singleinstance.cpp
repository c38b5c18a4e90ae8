// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/singleinstance.h"

#include "host/logcategories.h"
#include "host/peeruser.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtEndian>

#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {
constexpr qint64 s_headerBytes = 4;
constexpr char s_taken = '\x01';
// How long a start waits for another start that is deciding which of them is first, and for
// the running window's answer.
constexpr int s_lockWaitMs = 10000;
constexpr int s_answerWaitMs = 10000;

QByteArray encode(const QStringList &paths)
{
    QByteArray payload;
    for (const QString &path : paths) {
        // An empty argument names no file; made absolute it would name the working folder.
        if (path.isEmpty())
            continue;
        payload += QFileInfo(path).absoluteFilePath().toUtf8();
        payload += '\0';
    }
    return payload;
}

// The paths of a payload, or nothing when it is not a list of absolute paths.
std::optional<QStringList> decode(const QByteArray &payload)
{
    if (payload.isEmpty())
        return QStringList();
    if (!payload.endsWith('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(payload.chopped(1));
    if (decoder.hasError())
        return std::nullopt;
    const QStringList paths = text.split(QChar(0));
    for (const QString &path : paths) {
        if (path.isEmpty() || !QDir::isAbsolutePath(path))
            return std::nullopt;
    }
    return paths;
}

#ifndef Q_OS_WIN
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why what is at path is not a folder that this user owns, that only this user can open and
// that is not a link; nothing when it is such a folder.
std::optional<QString> notPrivate(const QByteArray &path)
{
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0)
        return systemError();
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to user %1").arg(status.st_uid);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users can open it");
    return std::nullopt;
}

// Without a runtime folder of the user's own (XDG_RUNTIME_DIR unset, and Qt's stand-in for it
// in the temporary folder taken by someone else), the socket goes into a folder of the user's
// own in the temporary folder, made for it with room for this user alone. What is under that
// name already may have been put there by another user to catch the files: unless it is a
// folder that only this user can open, nothing, and the window listens nowhere.
QString privateTempFolder()
{
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("pebblecast-%1").arg(::geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    std::optional<QString> problem;
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        problem = systemError();
    else
        problem = notPrivate(path);
    if (!problem)
        return folder;
    qCWarning(lcInstance).noquote()
        << QStringLiteral("[Instance] No folder for the socket that only this user can open: "
                          "%1: %2. Later starts open windows of their own.")
               .arg(folder, *problem);
    return {};
}
#endif

} // namespace

QString SingleInstance::defaultServerName()
{
    const QString configured = qEnvironmentVariable("PEBBLECAST_INSTANCE_SOCKET");
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    return QStringLiteral("pebblecast-%1").arg(qEnvironmentVariable("USERNAME"));
#else
    // Qt gives the runtime folder only when it is the user's own, readable by that user alone
    // and not a link.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = runtime.isEmpty() ? privateTempFolder() : runtime;
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("pebblecast.socket"));
#endif
}

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName)
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::Start SingleInstance::start(const QStringList &paths)
{
    // No name that only this user can reach: this start opens a window of its own, and takes
    // no files from later starts.
    if (m_serverName.isEmpty())
        return Start::First;
    // A name without a folder is a socket in the temporary folder (a pipe on Windows); its lock
    // goes there too.
    QLockFile lock(QDir(QDir::tempPath()).filePath(m_serverName + QStringLiteral(".lock")));
    if (!lock.tryLock(s_lockWaitMs)) {
        m_error = QStringLiteral("another start holds %1").arg(lock.fileName());
        return Start::Failed;
    }
    const Start outcome = handOver(paths);
    if (outcome == Start::First)
        listen();
    return outcome;
}

SingleInstance::Start SingleInstance::handOver(const QStringList &paths)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(s_answerWaitMs))
        return Start::First;
    // Whoever holds the name gets the paths, so it must be this user's own window.
    if (const std::optional<QString> other = PeerUser::foreignUser(socket)) {
        m_error = QStringLiteral("%1 is held by %2, not by a window of this user: no files were "
                                 "handed to it")
                      .arg(m_serverName, *other);
        return Start::Failed;
    }

    const QByteArray payload = encode(paths);
    if (payload.size() > maxMessageBytes) {
        m_error = QStringLiteral("%1 files are more than a running window takes at once")
                      .arg(paths.size());
        return Start::Failed;
    }
    QByteArray message(s_headerBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    socket.write(message + payload);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(s_answerWaitMs))
            break;
    }
    char answer = 0;
    if (!socket.waitForReadyRead(s_answerWaitMs) || !socket.getChar(&answer) || answer != s_taken) {
        m_error = QStringLiteral("the running window did not take the files (%1)")
                      .arg(socket.errorString());
        return Start::Failed;
    }
    return Start::HandedOver;
}

void SingleInstance::listen()
{
    // Nobody answered, so a socket still there was left by a window that ended without
    // removing it.
    QLocalServer::removeServer(m_serverName);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        qCWarning(lcInstance).noquote()
            << QStringLiteral("[Instance] Cannot listen on %1 (%2): later starts open windows "
                              "of their own")
                   .arg(m_serverName, m_server->errorString());
    }
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Where the socket's mode does not keep other users out (some systems ignore it), the
        // connection's user still does.
        if (const std::optional<QString> other = PeerUser::foreignUser(*socket)) {
            refuse(socket, QStringLiteral("it comes from %1").arg(*other));
            continue;
        }
        socket->setReadBufferSize(s_headerBytes + maxMessageBytes);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < s_headerBytes)
        return;
    char header[s_headerBytes];
    socket->peek(header, s_headerBytes);
    const qint64 length = qFromBigEndian<quint32>(header);
    if (length > maxMessageBytes)
        return refuse(socket, QStringLiteral("%1 bytes are too many").arg(length));
    if (socket->bytesAvailable() < s_headerBytes + length)
        return;
    socket->skip(s_headerBytes);
    const std::optional<QStringList> paths = decode(socket->read(length));
    if (!paths)
        return refuse(socket, QStringLiteral("it is not a list of absolute paths"));

    // One message a connection: whatever follows it is not read.
    socket->disconnect(this);
    // The answer goes out before the files are taken: indexing a large folder can take a
    // while, and the other start need not wait for it.
    socket->putChar(s_taken);
    socket->disconnectFromServer();
    qCDebug(lcInstance).noquote() << QStringLiteral("[Instance] Another start handed over %1")
                                         .arg(paths->isEmpty() ? QStringLiteral("no files")
                                                               : paths->join(QStringLiteral(", ")));
    Q_EMIT filesReceived(*paths);
}

void SingleInstance::refuse(QLocalSocket *socket, const QString &reason)
{
    qCWarning(lcInstance).noquote()
        << QStringLiteral("[Instance] Refused a message from another start: %1").arg(reason);
    socket->abort();
    socket->deleteLater();
}
