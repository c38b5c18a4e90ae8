#include "droppeditemsindexer.h"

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
    const QDir dir(folder);
    const QDir::Filters filters =
        QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | filters, QDir::Name);
    for (const QFileInfo &file : files) {
        // Pipes, sockets and devices are listed as system entries; only regular files count.
        if (file.isFile() && !file.isSymLink()) {
            found.append(sourceOf(file.filePath(), file.size()));
        }
    }
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | filters, QDir::Name);
    for (const QFileInfo &subfolder : folders) {
        if (!subfolder.isSymLink()) {
            scanInto(subfolder.filePath(), found);
        }
    }
}
