// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/filesource.h"

#include <QList>
#include <QObject>

// Holds files handed to the program from outside until the home screen takes them to send.
// changed() tells that files were added; taking them does not notify, so a listener that
// takes the files on every notification is not called again by its own taking.
class ShareIntentService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasPendingFiles READ hasPendingFiles NOTIFY hasPendingFilesChanged)

public:
    explicit ShareIntentService(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ShareIntentService)

    bool hasPendingFiles() const { return !m_pending.isEmpty(); }
    // Hands over the pending sources in their order and leaves none behind.
    QList<FileSource> consumePendingFileSources();
    // Appends the sources after those already pending, then notifies; adding none changes
    // nothing and notifies no one.
    void addFileSources(const QList<FileSource> &sources);

Q_SIGNALS:
    void changed();
    // For bindings to hasPendingFiles, which also changes when the files are taken.
    void hasPendingFilesChanged();

private:
    QList<FileSource> m_pending;
};
