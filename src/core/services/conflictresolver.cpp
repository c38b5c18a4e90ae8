#include "core/services/conflictresolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

ConflictResolver::ConflictResolver(QString folder)
    : m_folder(std::move(folder))
{ }

ConflictResolver::Resolved ConflictResolver::resolveConflict(const QString &announcedName,
                                                             QFile &file)
{
    return _resolve(announcedName, &file);
}

ConflictResolver::Resolved ConflictResolver::reserve(const QString &announcedName)
{
    return _resolve(announcedName, nullptr);
}

ConflictResolver::Resolved ConflictResolver::createReserved(const QString &announcedName,
                                                            const QString &reservedPath,
                                                            QFile &file)
{
    if (createExclusively(reservedPath, file))
        return {reservedPath, true, {}};
    if (!existsOnDisk(reservedPath))
        return {reservedPath, false,
                QStringLiteral("Could not create %1: %2").arg(reservedPath, file.errorString())};
    // Taken since it was reserved; the reserved name stays given, so the search passes it.
    return _resolve(announcedName, &file);
}

ConflictResolver::Resolved ConflictResolver::_resolve(const QString &announcedName, QFile *file)
{
    const QString name = lastComponent(announcedName);
    if (!isFileName(name))
        return {pathOf(name), false,
                QStringLiteral("Could not create %1: not a file name").arg(pathOf(name))};

    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 1 ? name.left(dot) : name;
    const QString extension = dot >= 1 ? name.mid(dot) : QString();
    // Counters below the one last given for this name were all taken then, and the given ones
    // stay taken, so the search resumes there: a batch of many equal names stays linear.
    for (quint64 counter = m_lastCounter.value(name);; ++counter) {
        const QString candidate = counter == 0
            ? name
            : base + QLatin1Char('(') + QString::number(counter) + QLatin1Char(')') + extension;
        if (m_given.contains(candidate))
            continue;
        const QString path = pathOf(candidate);
        if (file ? createExclusively(path, *file) : !existsOnDisk(path)) {
            m_given.insert(candidate);
            if (counter > 0)
                m_lastCounter.insert(name, counter);
            return {path, file != nullptr, {}};
        }
        if (file && !existsOnDisk(path))
            return {path, false,
                    QStringLiteral("Could not create %1: %2").arg(path, file->errorString())};
    }
}

// Unbuffered, since the data comes in large slices already.
bool ConflictResolver::createExclusively(const QString &path, QFile &file)
{
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
}

QString ConflictResolver::lastComponent(const QString &announcedName)
{
    const qsizetype separator = std::max(announcedName.lastIndexOf(QLatin1Char('/')),
                                         announcedName.lastIndexOf(QLatin1Char('\\')));
    return announcedName.mid(separator + 1);
}

bool ConflictResolver::isFileName(const QString &name, NameRules rules)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QChar(0)))
        return false;
    if (rules == NameRules::Posix)
        return true;
    return !name.contains(QLatin1Char(':')) && !name.endsWith(QLatin1Char('.'))
        && !name.endsWith(QLatin1Char(' ')) && !isWindowsDeviceName(name);
}

// The device is chosen by the text before the first dot, with trailing spaces ignored.
bool ConflictResolver::isWindowsDeviceName(const QString &name)
{
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name.section(QLatin1Char('.'), 0, 0)).hasMatch();
}

// exists() follows links; a dangling link counts as well, since it is taken. Asked first, the
// link's own status also answers exists(), so a free name costs one look-up.
bool ConflictResolver::existsOnDisk(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.exists();
}

QString ConflictResolver::pathOf(const QString &name) const
{
    return m_folder + QDir::separator() + name;
}
