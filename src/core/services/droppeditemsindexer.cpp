#include "core/services/droppeditemsindexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

QList<FileSource> DroppedItemsIndexer::indexDroppedItems(const QStringList &paths)
{
    QList<FileSource> found;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            scanInto(path, ownName(path), found);
        } else if (info.isFile()) {
            found.append(sourceOf(path, info.size(), QString()));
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

QList<FileSource> DroppedItemsIndexer::scanDir(const QString &folder)
{
    QList<FileSource> found;
    scanInto(folder, ownName(folder), found);
    return found;
}

// The absolute form has no "." or ".." and no trailing separator, so its last part is the
// folder's own name, also for "." or "photos/"; a root has none, and its files then start below
// it.
QString DroppedItemsIndexer::ownName(const QString &folder)
{
    return QFileInfo(QDir(folder).absolutePath()).fileName();
}

FileSource DroppedItemsIndexer::sourceOf(const QString &path, qint64 size, const QString &relative)
{
    FileSource source;
    source.name = QFileInfo(path).fileName();
    source.size = size;
    source.path = path;
    source.folder = relative;
    return source;
}

// The folder is read entry by entry, and what is kept of an entry is the file found in it: a
// folder of many files is never held as a list of file infos, which cost several times as much
// as the files themselves. Files and subfolders are taken in the order of their names.
void DroppedItemsIndexer::scanInto(const QString &folder, const QString &relative,
                                   QList<FileSource> &found)
{
    const qsizetype first = found.size();
    QStringList subfolders;
    QDirIterator entries(folder,
                         QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks
                             | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        // Pipes, sockets and devices are listed as system entries; only regular files count.
        if (entry.isSymLink()) {
            continue;
        }
        if (entry.isDir()) {
            subfolders.append(entry.fileName());
        } else if (entry.isFile()) {
            found.append(sourceOf(entry.filePath(), entry.size(), relative));
        }
    }
    std::sort(found.begin() + first, found.end(),
              [](const FileSource &a, const FileSource &b) { return a.name < b.name; });
    subfolders.sort();
    for (const QString &subfolder : std::as_const(subfolders)) {
        scanInto(folder + QLatin1Char('/') + subfolder, FileSource::below(relative, subfolder),
                 found);
    }
}
