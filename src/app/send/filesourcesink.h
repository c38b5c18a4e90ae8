// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/filesource.h"

#include <QList>
#include <QSet>

// A list of files to send that takes more files by the merge rule: a new file is appended only
// when no file already listed has its path (compared as exact text). New files are not checked
// against one another, so one drop that holds a folder and a file inside it adds that file twice.
class FileSourceSink
{
public:
    virtual ~FileSourceSink() = default;

    virtual void mergeFiles(const QList<FileSource> &incoming) = 0;

    // The incoming files that the merge rule lets in, in their order.
    static QList<FileSource> unlisted(const QList<FileSource> &listed,
                                      const QList<FileSource> &incoming)
    {
        QSet<QString> paths;
        for (const FileSource &source : listed)
            paths.insert(source.path.value_or(QString()));
        QList<FileSource> added;
        for (const FileSource &source : incoming) {
            if (!paths.contains(source.path.value_or(QString())))
                added.append(source);
        }
        return added;
    }
};
