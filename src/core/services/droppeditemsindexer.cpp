#include "core/services/droppeditemsindexer.h"

#include <QDir>
#include <QFileInfo>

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

QString DroppedItemsIndexer::below(const QString &relative, const QString &name)
{
    return relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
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
        scanInto(subfolder.filePath(), below(relative, subfolder.fileName()), found);
    }
}
