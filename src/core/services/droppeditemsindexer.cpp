// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/droppeditemsindexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace {

void report(QList<DroppedItemsIndexer::LeftOut> *leftOut, const QString &path,
            const QString &reason)
{
    if (leftOut)
        leftOut->append({path, reason});
}

} // namespace

QList<FileSource> DroppedItemsIndexer::indexDroppedItems(const QStringList &paths,
                                                         QList<LeftOut> *leftOut)
{
    QList<FileSource> found;
    for (const QString &path : paths) {
        bool throughLink = false;
        const FolderListing::Entry given = FolderListing::lookUp(path, &throughLink);
        switch (given.kind) {
        case FolderListing::Entry::Kind::Folder:
            scanInto(path, std::nullopt, ownName(path), found, leftOut);
            break;
        case FolderListing::Entry::Kind::File:
            found.append(givenFile(path, given, throughLink));
            break;
        case FolderListing::Entry::Kind::Refused:
            report(leftOut, path, given.reason);
            break;
        }
    }
    // The list is kept for the whole send: without the room it grew into on the way.
    found.squeeze();
    return found;
}

std::optional<FileSource> DroppedItemsIndexer::fileAt(const QString &path)
{
    bool throughLink = false;
    const FolderListing::Entry given = FolderListing::lookUp(path, &throughLink);
    if (given.kind != FolderListing::Entry::Kind::File)
        return std::nullopt;
    return givenFile(path, given, throughLink);
}

void DroppedItemsIndexer::indexInBackground(const QStringList &paths, QObject *receiver, Done done)
{
    // The result comes back through the application object, which outlives every receiver; the
    // guard, read on that object's thread, tells whether the receiver is still there.
    const QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, paths, done = std::move(done)] {
        QList<FileSource> found = indexDroppedItems(paths);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, found = std::move(found)] {
                if (guard)
                    done(found);
            },
            Qt::QueuedConnection);
    });
}

QList<FileSource> DroppedItemsIndexer::scanDir(const QString &folder, QList<LeftOut> *leftOut)
{
    QList<FileSource> found;
    scanInto(folder, std::nullopt, ownName(folder), found, leftOut);
    return found;
}

// The absolute form has no "." or ".." and no trailing separator, so its last part is the
// folder's own name, also for "." or "photos/"; a root has none, and its files then start below
// it.
QString DroppedItemsIndexer::ownName(const QString &folder)
{
    return QFileInfo(QDir(folder).absolutePath()).fileName();
}

FileSource DroppedItemsIndexer::sourceOf(QString path, QString name,
                                         const FolderListing::Entry &file, const QString &relative)
{
    FileSource source;
    source.name = std::move(name);
    source.size = file.size;
    source.path = std::move(path);
    source.folder = relative;
    source.identity = file.identity;
    return source;
}

FileSource DroppedItemsIndexer::givenFile(const QString &path, const FolderListing::Entry &file,
                                          bool throughLink)
{
    FileSource source = sourceOf(path, QFileInfo(path).fileName(), file, QString());
    source.followsLink = throughLink;
    return source;
}

// The folder is read entry by entry, and what is kept of an entry is the file found in it: a
// folder of many files is never held as a list of file infos, which cost several times as much
// as the files themselves. Files and subfolders are taken in the order of their names. A
// subfolder is opened only if it still is the folder that its parent listed, so that a link or
// another folder put in its place meanwhile never leads the walk elsewhere.
void DroppedItemsIndexer::scanInto(const QString &folder, const std::optional<FileIdentity> &listed,
                                   const QString &relative, QList<FileSource> &found,
                                   QList<LeftOut> *leftOut)
{
    struct Subfolder
    {
        QString name;
        std::optional<FileIdentity> identity;
    };
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const qsizetype first = found.size();
    QList<Subfolder> subfolders;
    FolderListing entries(folder, listed);
    FolderListing::Entry entry;
    while (entries.next(entry)) {
        switch (entry.kind) {
        case FolderListing::Entry::Kind::Folder:
            subfolders.append({entry.name, entry.identity});
            break;
        case FolderListing::Entry::Kind::File:
            found.append(sourceOf(prefix + entry.name, entry.name, entry, relative));
            break;
        case FolderListing::Entry::Kind::Refused:
            report(leftOut, prefix + entry.name, entry.reason);
            break;
        }
    }
    if (!entries.errorString().isEmpty())
        report(leftOut, folder, entries.errorString());
    std::sort(found.begin() + first, found.end(),
              [](const FileSource &a, const FileSource &b) { return a.name < b.name; });
    std::sort(subfolders.begin(), subfolders.end(),
              [](const Subfolder &a, const Subfolder &b) { return a.name < b.name; });
    for (const Subfolder &subfolder : std::as_const(subfolders)) {
        scanInto(prefix + subfolder.name, subfolder.identity,
                 FileSource::below(relative, subfolder.name), found, leftOut);
    }
}
