// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/fileopener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

void FileOpener::open(const QString &path)
{
#ifdef Q_OS_WIN
    // The path is the single argument: no shell parses it.
    QProcess::startDetached(QStringLiteral("explorer"), {QDir::toNativeSeparators(path)});
#else
    _run(path, failedNotice(path));
#endif
}

void FileOpener::showInFolder(const QString &path)
{
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("explorer"),
                            {QStringLiteral("/select,") + QDir::toNativeSeparators(path)});
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        _openFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(path).toString()} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](auto *finished) {
        if (QDBusPendingReply<>(*finished).isError())
            _openFolder(path);
        finished->deleteLater();
    });
#endif
}

QString FileOpener::failedNotice(const QString &path)
{
    return QStringLiteral("No application found to open %1.").arg(QFileInfo(path).fileName());
}

QString FileOpener::folderFailedNotice(const QString &path)
{
    return QStringLiteral("No file manager found to show %1.").arg(QFileInfo(path).fileName());
}

// The folder goes to the same opener as a file, whose exit tells whether anything showed it:
// the desktop's own way to open a link says it did even when nothing could.
void FileOpener::_openFolder(const QString &path)
{
    _run(QFileInfo(path).absolutePath(), folderFailedNotice(path));
}

void FileOpener::_run(const QString &target, const QString &notice)
{
    // No parent: the opener may be the program that shows the file from now on, and a
    // QProcess that is destroyed ends its program.
    auto *opener = new QProcess;
    connect(opener, &QProcess::finished, this, [this, opener, notice](int code) {
        if (code != 0)
            Q_EMIT failed(notice);
        opener->deleteLater();
    });
    connect(opener, &QProcess::errorOccurred, this,
            [this, opener, notice](QProcess::ProcessError e) {
                if (e != QProcess::FailedToStart)
                    return;
                Q_EMIT failed(notice);
                opener->deleteLater();
            });
    opener->start(m_program, {target});
}
