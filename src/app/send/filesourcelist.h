// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/send/filesourcesink.h"
#include "core/models/filesource.h"
#include "core/services/shareintentservice.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Files a screen holds on to until the user sends them somewhere: the home screen keeps the
// files handed over from outside in one and the dropped files in another.
class FileSourceList : public QObject, public FileSourceSink
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    explicit FileSourceList(QObject *parent = nullptr);

    int count() const { return int(m_sources.size()); }
    QList<FileSource> sources() const { return m_sources; }

    void mergeFiles(const QList<FileSource> &incoming) override;

    // Takes every pending file of the holder. When there was at least one, they replace this
    // list's files (files taken earlier and not sent are let go) and the number is returned;
    // otherwise the list stays as it is and 0 is returned.
    Q_INVOKABLE int takePending(ShareIntentService *holder);
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    QList<FileSource> m_sources;
};
