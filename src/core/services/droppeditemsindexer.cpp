#include "core/services/droppeditemsindexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

QList<FileSource> DroppedItemsIndexer::indexDroppedItems(const QStringList &paths)
{
    QList<FileSource> found;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            found.append(scanDir(path));
        } else if (info.isFile()) {
            found.append(sourceOf(path, info.size(), QString()));
        }
    }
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
    // The absolute form has no "." or ".." and no trailing separator, so its last part is the
    // folder's own name, also for "." or "photos/"; a root has none, and its files then start
    // below it.
    scanInto(folder, QFileInfo(QDir(folder).absolutePath()).fileName(), found);
    return found;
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

void DroppedItemsIndexer::scanInto(const QString &folder, const QString &relative,
                                   QList<FileSource> &found)
{
    // One listing of the folder, read once: each entry is looked at a single time.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System
                                       | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                   QDir::Name);
    QList<QFileInfo> subfolders;
    for (const QFileInfo &entry : entries) {
        // Pipes, sockets and devices are listed as system entries; only regular files count.
        if (entry.isSymLink()) {
            continue;
        }
        if (entry.isDir()) {
            subfolders.append(entry);
        } else if (entry.isFile()) {
            found.append(sourceOf(entry.filePath(), entry.size(), relative));
        }
    }
    for (const QFileInfo &subfolder : std::as_const(subfolders)) {
        scanInto(subfolder.filePath(), FileSource::below(relative, subfolder.fileName()), found);
    }
}
