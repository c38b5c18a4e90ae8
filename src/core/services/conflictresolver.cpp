// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/conflictresolver.h"

#include "core/services/savetree.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

// The prefix is read from m_tree, since folder has been moved from by then; this relies on m_tree
// being declared before m_folderPrefix.
ConflictResolver::ConflictResolver(QString folder, NameRules rules)
    : m_tree(std::move(folder))
    , m_folderPrefix(m_tree.root() + QDir::separator())
    , m_rules(rules)
{ }

ConflictResolver::Resolved ConflictResolver::resolveConflict(const QString &announcedName,
                                                             SaveFile &file)
{
    return _resolve(announcedName, Claim::Create, &file);
}

ConflictResolver::Resolved ConflictResolver::reserve(const QString &announcedName)
{
    // The null file is fine here because _claim dereferences it only for Create and Name.
    return _resolve(announcedName, Claim::Reserve, nullptr);
}

ConflictResolver::Resolved ConflictResolver::createReserved(const QString &announcedName,
                                                            const QString &reservedPath,
                                                            SaveFile &file)
{
    const QString relative = relativeOf(reservedPath);
    const SaveTree::Outcome outcome = m_tree.openFile(relative, file);
    if (outcome.created)
        return {m_folderPrefix, relative, true, !m_tree.opensUnnamed(), {}};
    if (!outcome.taken)
        return failure(relative, outcome.errorString);
    // Taken since it was reserved; the reserved name stays given, so the search passes it.
    return _resolve(announcedName, Claim::Create, &file);
}

ConflictResolver::Resolved ConflictResolver::nameReserved(const QString &announcedName,
                                                          const QString &reservedPath,
                                                          SaveFile &file)
{
    const QString relative = relativeOf(reservedPath);
    const SaveTree::Outcome outcome = m_tree.nameFile(relative, file);
    if (outcome.created)
        return {m_folderPrefix, relative, true, true, {}};
    if (!outcome.taken)
        return failure(relative, outcome.errorString);
    return _resolve(announcedName, Claim::Name, &file);
}

void ConflictResolver::removeCreatedFolders()
{
    m_tree.removeMadeFolders();
}

ConflictResolver::Resolved ConflictResolver::_resolve(const QString &announcedName, Claim claim,
                                                      SaveFile *file)
{
    const std::optional<QStringList> parts = folderParts(announcedName, m_rules);
    if (!parts)
        return _resolveIn(QString(), lastComponent(announcedName), claim, file);
    QString folder;
    if (const std::optional<Resolved> failed = _topFolder(parts->first(), &folder))
        return *failed;
    for (qsizetype index = 1; index < parts->size() - 1; ++index)
        folder += QLatin1Char('/') + parts->at(index);
    return _resolveIn(folder, parts->last(), claim, file);
}

// The first free name for the top folder of a relative name, created at once, so that every
// file of the batch under that top folder lands in the one tree, and only a tree this receive
// made: a folder that is there already, or a link, is never written into.
std::optional<ConflictResolver::Resolved> ConflictResolver::_topFolder(const QString &name,
                                                                       QString *folder)
{
    const auto known = m_topFolders.constFind(name);
    if (known != m_topFolders.cend()) {
        *folder = *known;
        return std::nullopt;
    }
    for (quint64 counter = 0;; ++counter) {
        const QString candidate = withCounter(name, counter, QString());
        if (m_given.contains(candidate))
            continue;
        const SaveTree::Outcome made = m_tree.makeFolder(candidate);
        if (made.created) {
            m_given.insert(candidate);
            m_topFolders.insert(name, candidate);
            *folder = candidate;
            return std::nullopt;
        }
        if (!made.taken)
            return failure(candidate, made.errorString);
    }
}

// Gives the name in the folder (relative to the save folder, empty for the save folder itself)
// its first free name.
ConflictResolver::Resolved ConflictResolver::_resolveIn(const QString &folder, const QString &name,
                                                        Claim claim, SaveFile *file)
{
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    if (!isFileName(name, m_rules))
        return failure(prefix + name, QStringLiteral("not a file name"));

    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 1 ? name.left(dot) : name;
    const QString extension = dot >= 1 ? name.mid(dot) : QString();
    // Counters below the one last given for this name were all taken then, and the given ones
    // stay taken, so the search resumes there: a batch of many equal names stays linear.
    for (quint64 counter = m_lastCounter.value(prefix + name);; ++counter) {
        // Without a counter the name is the announced one, whose text it shares.
        const QString candidate =
            prefix + (counter == 0 ? name : withCounter(base, counter, extension));
        if (m_given.contains(candidate))
            continue;
        const SaveTree::Outcome claimed = _claim(candidate, claim, file);
        if (!claimed.taken && claimed.errorString.isEmpty()) {
            m_given.insert(candidate);
            if (counter > 0)
                m_lastCounter.insert(prefix + name, counter);
            const bool made = claim != Claim::Reserve;
            return {m_folderPrefix, candidate, made, made, {}};
        }
        if (!claimed.taken)
            return failure(candidate, claimed.errorString);
    }
}

SaveTree::Outcome ConflictResolver::_claim(const QString &relativePath, Claim claim, SaveFile *file)
{
    if (claim == Claim::Create)
        return _create(relativePath, *file);
    if (claim == Claim::Name)
        return m_tree.nameFile(relativePath, *file);
    return {false, m_tree.isTaken(relativePath), {}};
}

SaveTree::Outcome ConflictResolver::_create(const QString &relativePath, SaveFile &file)
{
    return m_tree.createFile(relativePath, file);
}

std::optional<QStringList> ConflictResolver::folderParts(const QString &announcedName,
                                                         NameRules rules)
{
    if (!announcedName.contains(QLatin1Char('/')))
        return std::nullopt;
    // Empty parts are kept by the split, so a leading, trailing or doubled slash makes the name
    // unclean.
    const QStringList parts = announcedName.split(QLatin1Char('/'));
    const bool clean = std::all_of(parts.cbegin(), parts.cend(), [rules](const QString &part) {
        return isFileName(part, rules) && !part.contains(QLatin1Char('\\'));
    });
    return clean ? std::optional(parts) : std::nullopt;
}

QString ConflictResolver::withCounter(const QString &base, quint64 counter,
                                      const QString &extension)
{
    if (counter == 0)
        return base + extension;
    return base + QLatin1Char('(') + QString::number(counter) + QLatin1Char(')') + extension;
}

QString ConflictResolver::lastComponent(const QString &announcedName)
{
    // With no separator both searches give -1, and mid(0) returns the whole name.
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
    // Matching the whole first section keeps "console.txt" usable, while "nul.tar.gz" and "CON
    // .txt" count as devices.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name.section(QLatin1Char('.'), 0, 0)).hasMatch();
}

ConflictResolver::Resolved ConflictResolver::failure(const QString &relativePath,
                                                     const QString &reason) const
{
    // Both arguments go into one arg() call, so a "%2" inside the path is not taken for the place
    // of the reason.
    return {m_folderPrefix, relativePath, false, false,
            QStringLiteral("Could not create %1: %2").arg(m_folderPrefix + relativePath, reason)};
}

QString ConflictResolver::relativeOf(const QString &path) const
{
    // The prefix is cut by length without a check, so path must be one this resolver returned.
    return path.mid(m_folderPrefix.size());
}
