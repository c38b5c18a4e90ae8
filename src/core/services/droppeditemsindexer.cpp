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
        const FolderListing::Entry given = FolderListing::lookUp(path);
        switch (given.kind) {
        case FolderListing::Entry::Kind::Folder:
            scanInto(path, ownName(path), found, leftOut);
            break;
        case FolderListing::Entry::Kind::File:
            found.append(sourceOf(path, QFileInfo(path).fileName(), given.size, QString()));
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
    scanInto(folder, ownName(folder), found, leftOut);
    return found;
}

// The absolute form has no "." or ".." and no trailing separator, so its last part is the
// folder's own name, also for "." or "photos/"; a root has none, and its files then start below
// it.
QString DroppedItemsIndexer::ownName(const QString &folder)
{
    return QFileInfo(QDir(folder).absolutePath()).fileName();
}

FileSource DroppedItemsIndexer::sourceOf(QString path, QString name, qint64 size,
                                         const QString &relative)
{
    FileSource source;
    source.name = std::move(name);
    source.size = size;
    source.path = std::move(path);
    source.folder = relative;
    return source;
}

// The folder is read entry by entry, and what is kept of an entry is the file found in it: a
// folder of many files is never held as a list of file infos, which cost several times as much
// as the files themselves. Files and subfolders are taken in the order of their names.
void DroppedItemsIndexer::scanInto(const QString &folder, const QString &relative,
                                   QList<FileSource> &found, QList<LeftOut> *leftOut)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const qsizetype first = found.size();
    QStringList subfolders;
    FolderListing entries(folder);
    FolderListing::Entry entry;
    while (entries.next(entry)) {
        switch (entry.kind) {
        case FolderListing::Entry::Kind::Folder:
            subfolders.append(entry.name);
            break;
        case FolderListing::Entry::Kind::File:
            found.append(sourceOf(prefix + entry.name, entry.name, entry.size, relative));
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
    subfolders.sort();
    for (const QString &subfolder : std::as_const(subfolders))
        scanInto(prefix + subfolder, FileSource::below(relative, subfolder), found, leftOut);
}
