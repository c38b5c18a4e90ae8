// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/filesource.h"
#include "core/services/folderlisting.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// Turns paths that the user handed over (dropped on the window or named on the command line)
// into the files to send: a file is taken as it is, a folder stands for every regular file in
// its tree.
class DroppedItemsIndexer
{
public:
    // A path that the indexing left out, and why: a folder that could not be read, an entry
    // whose name is not valid UTF-8, a path given that is neither a regular file nor a folder.
    struct LeftOut
    {
        QString path;
        QString reason;
    };

    // In the order given. A link given directly is taken as its target, under the link's own
    // path; paths that do not exist, and anything that is neither a file nor a folder, are
    // skipped. Every path left out is appended to *leftOut when it is given.
    static QList<FileSource> indexDroppedItems(const QStringList &paths,
                                               QList<LeftOut> *leftOut = nullptr);
    // indexDroppedItems on a worker thread, so that a folder of many thousands of files never
    // holds up the window. done gets the files found on the application object's thread, and
    // only if receiver still exists then; each call is indexed on its own and ends when it ends.
    using Done = std::function<void(const QList<FileSource> &found)>;
    static void indexInBackground(const QStringList &paths, QObject *receiver, Done done);
    // Every regular file of the folder's tree, each named by its own file name, with the
    // folders from the given one down to it as its folder ("photos/2024"). Links inside the
    // tree are neither entered nor taken. Files of a folder come before its subfolders, each
    // sorted by name, so the order does not depend on the file system. Every path left out is
    // appended to *leftOut when it is given.
    static QList<FileSource> scanDir(const QString &folder, QList<LeftOut> *leftOut = nullptr);
    // The regular file at path, taken as indexDroppedItems takes a file given on its own (a link
    // followed to it); nothing when the path leads to no regular file.
    static std::optional<FileSource> fileAt(const QString &path);

private:
    static QString ownName(const QString &folder);
    static FileSource sourceOf(QString path, QString name, const FolderListing::Entry &file,
                               const QString &relative);
    static FileSource givenFile(const QString &path, const FolderListing::Entry &file,
                                bool throughLink);
    static void scanInto(const QString &folder, const std::optional<FileIdentity> &listed,
                         const QString &relative, QList<FileSource> &found,
                         QList<LeftOut> *leftOut);
};
