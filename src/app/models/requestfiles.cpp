/*
 * Turns a request's file entries into maps for QML; a null request gives an empty list.
 */
#include "app/models/requestfiles.h"

#include "core/models/incomingrequest.h"

#include <QVariantMap>

QVariantList RequestFiles::of(IncomingRequest *request)
{
    QVariantList files;
    if (!request)
        return files;
    for (const FileEntry &file : request->files()) {
        files.append(
            QVariantMap {{QStringLiteral("name"), file.name}, {QStringLiteral("size"), file.size}});
    }
    return files;
}
