/*
 * Picks the device that a file's bytes come from, and joins folder and name.
 */
#include "core/models/filesource.h"

#include <QFile>

std::unique_ptr<QIODevice> FileSource::openRead(QString *errorText) const
{
    if (streamFactory)
        return streamFactory();
    // errorText must point to a string when neither source is set.
    if (path)
        return std::make_unique<QFile>(*path);
    *errorText = QStringLiteral("FileSource has neither streamFactory nor path");
    return nullptr;
}

QString FileSource::below(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}
