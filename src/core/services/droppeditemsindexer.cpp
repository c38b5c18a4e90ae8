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
            found.append(sourceOf(path, info.size()));
        }
    }
    return found;
}

QList<FileSource> DroppedItemsIndexer::scanDir(const QString &folder)
{
    QList<FileSource> found;
    scanInto(folder, found);
    return found;
}

FileSource DroppedItemsIndexer::sourceOf(const QString &path, qint64 size)
{
    FileSource source;
    source.name = QFileInfo(path).fileName();
    source.size = size;
    source.path = path;
    return source;
}

void DroppedItemsIndexer::scanInto(const QString &folder, QList<FileSource> &found)
{
    // One listing of the folder, read once: each entry is looked at a single time.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System
                                       | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                   QDir::Name);
    QStringList subfolders;
    for (const QFileInfo &entry : entries) {
        // Pipes, sockets and devices are listed as system entries; only regular files count.
        if (entry.isSymLink()) {
            continue;
        }
        if (entry.isDir()) {
            subfolders.append(entry.filePath());
        } else if (entry.isFile()) {
            found.append(sourceOf(entry.filePath(), entry.size()));
        }
    }
    for (const QString &subfolder : std::as_const(subfolders)) {
        scanInto(subfolder, found);
    }
}
