// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/filesource.h"
#include "core/services/transferrecordsource.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Takes items dropped on the window into a list of files to send (target, a FileSourceSink):
// local files as they are, folders expanded into every file of their tree. The file system is
// read on a worker thread, so that a folder of many thousands of files never holds up the
// window; the result is merged on the user-interface thread, and only if this intake still
// exists. Drops in quick succession are indexed independently, each merged when it ends.
//
// With a transfer service to watch, a drop is refused while a send runs or while a file is being
// received, with a notice that says why; an intake that found no file says so too.
class DropIntake : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *target MEMBER m_target NOTIFY targetChanged)
    Q_PROPERTY(TransferRecordSource *transferService MEMBER m_service NOTIFY transferServiceChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)

public:
    using QObject::QObject;

    bool scanning() const { return m_running > 0; }

    // The dropped items; anything but a local file or folder is skipped.
    Q_INVOKABLE void drop(const QList<QUrl> &urls);

    static QString sendingNotice();
    static QString receivingNotice();
    static QString nothingFoundNotice();

Q_SIGNALS:
    void targetChanged();
    void transferServiceChanged();
    void scanningChanged();
    // The drop is taken and being indexed.
    void accepted();
    // A transient notice for the user, shown for durationMs.
    void notice(const QString &text, int durationMs);

private:
    // The notice that refuses a drop now, or an empty text.
    QString _refusal() const;
    void _finish(const QList<FileSource> &found);

    QPointer<QObject> m_target;
    QPointer<TransferRecordSource> m_service;
    int m_running = 0;
};
