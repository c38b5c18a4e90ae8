#include "conflictresolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ConflictResolver::ConflictResolver(QString folder)
    : m_folder(std::move(folder))
{ }

QString ConflictResolver::_resolveConflict(const QString &announcedName)
{
    const QString name = lastComponent(announcedName);
    if (!isFileName(name))
        return pathOf(name);

    QString candidate = pathOf(name);
    if (isTaken(candidate)) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString base = dot >= 1 ? name.left(dot) : name;
        const QString extension = dot >= 1 ? name.mid(dot) : QString();
        // Counters below the one last given for this name were all taken then and the given
        // ones stay taken, so the search resumes there: a batch of many equal names stays
        // linear instead of re-checking every counter for every file.
        quint64 &n = m_lastCounter[name];
        do {
            ++n;
            candidate =
                pathOf(base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + extension);
        } while (isTaken(candidate));
    }
    m_given.insert(candidate);
    return candidate;
}

ConflictResolver::Created ConflictResolver::createFile(const QString &announcedName)
{
    const bool retryable = isFileName(lastComponent(announcedName));
    Created result;
    result.path = _resolveConflict(announcedName);
    QFile file(result.path);
    while (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (!retryable || !existsOnDisk(result.path)) {
            result.errorString =
                QStringLiteral("Could not create %1: %2").arg(result.path, file.errorString());
            return result;
        }
        result.path = _resolveConflict(announcedName);
        file.setFileName(result.path);
    }
    result.created = true;
    return result;
}

QString ConflictResolver::lastComponent(const QString &announcedName)
{
    const qsizetype separator = std::max(announcedName.lastIndexOf(QLatin1Char('/')),
                                         announcedName.lastIndexOf(QLatin1Char('\\')));
    return announcedName.mid(separator + 1);
}

bool ConflictResolver::isFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

bool ConflictResolver::isTaken(const QString &path) const
{
    return m_given.contains(path) || existsOnDisk(path);
}

bool ConflictResolver::existsOnDisk(const QString &path)
{
    // exists() follows links; a dangling link counts as well, so it is never written through.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString ConflictResolver::pathOf(const QString &name) const
{
    return m_folder + QDir::separator() + name;
}
