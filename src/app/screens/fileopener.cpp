#include "app/screens/fileopener.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

void FileOpener::open(const QString &path)
{
#ifdef Q_OS_WIN
    // The path is the single argument: no shell parses it.
    QProcess::startDetached(QStringLiteral("explorer"), {QDir::toNativeSeparators(path)});
#else
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}
