/*
 * Takes the local part of a URL and fixes its separators: C:/in becomes C:\in on Windows.
 */
#include "app/screens/localpaths.h"

#include <QDir>

QString LocalPaths::fromUrl(const QUrl &url)
{
    return QDir::toNativeSeparators(url.toLocalFile());
}
