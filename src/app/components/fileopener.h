// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Opens a received file in the program that the system associates with its type, or shows it in
// the file manager. Neither waits: the desktop's opener runs on its own, and when it reports that
// no program could open the file or show its folder, failed() says so in a line for a notice. The
// opener is left running when the window closes, since it may be the program now showing the
// file.
class FileOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The program that opens a file or folder given as its one argument (tests use another).
    Q_PROPERTY(QString program MEMBER m_program NOTIFY programChanged)

public:
    using QObject::QObject;

    Q_INVOKABLE void open(const QString &path);
    // The file manager's window on the folder of path, with the file selected where the file
    // manager offers that (the freedesktop FileManager1 interface), else the folder alone through
    // the opener.
    Q_INVOKABLE void showInFolder(const QString &path);

    static QString failedNotice(const QString &path);
    static QString folderFailedNotice(const QString &path);

Q_SIGNALS:
    void failed(const QString &notice);
    void programChanged();

private:
    void _openFolder(const QString &path);
    // Starts the opener on target; failed(notice) when it cannot start or exits with a failure.
    void _run(const QString &target, const QString &notice);

    QString m_program = QStringLiteral("xdg-open");
};
