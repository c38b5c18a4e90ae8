#include "app/screens/localpaths.h"

#include <QDir>

QString LocalPaths::fromUrl(const QUrl &url)
{
    return QDir::toNativeSeparators(url.toLocalFile());
}

QString LocalPaths::shortened(const QString &path)
{
    const QStringList parts =
        QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.size() <= 3)
        return path;
    return QStringLiteral("\u2026/") + parts.sliced(parts.size() - 2).join(QLatin1Char('/'));
}
